#include "PrintPages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Out in tests/printing/fixtures/cups-pdf-tobaro.conf.
QString PdfFolder() {
    const passwd* user = getpwuid(geteuid());
    return QStringLiteral("/var/spool/cups-pdf/tobaro/") + QString::fromLocal8Bit(user ? user->pw_name : "");
}

}  // namespace

QString MissingTestQueues() {
    for (const QString& queue : {kQueue180, kQueue360, kQueue360Bottom9, kQueuePassbookOnly}) {
        const QByteArray name = queue.toUtf8();
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest) return QStringLiteral("no print queue %1").arg(queue);
        cupsFreeDests(1, dest);
    }
    return {};
}

QString WaitForJobPdf(int jobId) {
    const QString pattern = QStringLiteral("job_%1-*.pdf").arg(jobId);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        const QFileInfoList found = QDir(PdfFolder()).entryInfoList({pattern}, QDir::Files);
        // cups-pdf writes the file through ghostscript: wait until the job is done with it.
        if (!found.isEmpty() && found.first().size() > 0) {
            cups_job_t* jobs = nullptr;
            const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            bool done = false;
            for (int i = 0; i < count; ++i)
                if (jobs[i].id == jobId) done = jobs[i].state >= IPP_JSTATE_CANCELED;
            cupsFreeJobs(count, jobs);
            if (done) return found.first().absoluteFilePath();
        }
        QThread::msleep(100);
    }
    return {};
}

QList<int> JobIds(const QString& queue) {
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toUtf8();
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<int> ids;
    for (int i = 0; i < count; ++i) ids << jobs[i].id;
    cupsFreeJobs(count, jobs);
    return ids;
}

QImage RenderPdfPage(const QString& pdfPath, int dpi, int page) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                                QStringLiteral("-f"), QString::number(page), pdfPath, stem});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) return {};
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

QRect InkBounds(const QImage& page, const QRect& area) {
    QRect ink;
    const QRect inside = area.intersected(page.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (row[x] < 128) ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

::testing::AssertionResult WithinOneDot(const QRect& ink, const QRect& want, int edges) {
    const auto near = [edges](int edge, int a, int b) { return !(edges & edge) || std::abs(a - b) <= 1; };
    if (!ink.isEmpty() && near(kLeft, ink.left(), want.left()) && near(kTop, ink.top(), want.top()) &&
        near(kRight, ink.right(), want.right()) && near(kBottom, ink.bottom(), want.bottom()))
        return ::testing::AssertionSuccess();
    const auto text = [](const QRect& r) {
        return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
    };
    return ::testing::AssertionFailure() << "ink " << text(ink) << ", expected " << text(want);
}
