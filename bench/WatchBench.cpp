// How soon the watched folder prints a list dropped into it: `tobaro-print watch` started on the
// sample forms with PDF output, then ten lists of three orders dropped one after another (each
// written under a hidden name and renamed, as a copy that is complete at once); per list the
// seconds from the drop to the start of its printing and to its filing into "done".

#include "ShellFolders.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLists = 10;

// Reads the watch's standard error until a line holding `text`; false after a minute.
bool WaitForLine(QProcess& watch, QString& told, const QString& text) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        const qsizetype at = told.indexOf(text);
        if (at >= 0) {
            told.remove(0, at + text.size());
            return true;
        }
        watch.waitForReadyRead(5);
        told += QString::fromUtf8(watch.readAllStandardError());
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    PutSampleForms(dir.path());
    PutQuietSettings(dir.path());
    const QString inbox = dir.filePath(QStringLiteral("inbox"));
    QDir().mkpath(inbox);
    QProcess watch;
    watch.setWorkingDirectory(dir.path());
    watch.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
                {QStringLiteral("watch"), inbox, QStringLiteral("--pdf-folder"), dir.filePath(QStringLiteral("pdf")),
                 QStringLiteral("--settings"), dir.filePath(ApplicationTitle() + QStringLiteral(".ini")),
                 QStringLiteral("--ledger"), dir.filePath(QStringLiteral("Ledger/ledger.sqlite"))});
    QString told;
    if (!WaitForLine(watch, told, QStringLiteral("を監視しています"))) {
        std::fprintf(stderr, "the watch did not start\n%s\n", qPrintable(told));
        return 1;
    }
    double worst = 0;
    for (int list = 0; list < kLists; ++list) {
        QString csv = QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n");
        for (int order = 1; order <= 3; ++order)
            csv += QStringLiteral("L%1-%2,1000001,東京都千代田区千代田1-1,佐藤 %2,りんご\r\n").arg(list).arg(order);
        const QString name = QStringLiteral("list%1.csv").arg(list);
        QFile part(QDir(inbox).filePath(u'.' + name));
        if (!part.open(QIODevice::WriteOnly) || part.write(Cp932(csv)) < 0) return 1;
        part.close();
        QThread::msleep(300);  // apart from the last list's filing
        QElapsedTimer clock;
        clock.start();
        if (!part.rename(QDir(inbox).filePath(name))) return 1;
        if (!WaitForLine(watch, told, name + QStringLiteral(": 3 件を印刷します"))) return 1;
        const double started = clock.nsecsElapsed() / 1e9;
        if (!WaitForLine(watch, told, name + QStringLiteral(" → done/"))) return 1;
        const double filed = clock.nsecsElapsed() / 1e9;
        worst = std::max(worst, started);
        std::printf("list %2d: printing started %.2f s after the drop, filed into done/ after %.2f s\n", list + 1,
                    started, filed);
    }
    std::printf("slowest start of printing: %.2f s\n", worst);
    watch.terminate();
    watch.waitForFinished();
    return 0;
}
