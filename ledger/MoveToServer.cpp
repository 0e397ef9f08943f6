#include "ledger/MoveToServer.h"

#include "base/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The kept file copied under a passing name and renamed once whole; one already there with the
// same content is left.
void CopyKeptPdf(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) && FileSha256(to) == FileSha256(from)) return;
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(to);
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, part) || !QFile::rename(part, to)) {
        QFile::remove(part);
        throw AppError(QStringLiteral("PDFファイル %1 を %2 にコピーできません").arg(QDir::toNativeSeparators(from),
                                                                                  QDir::toNativeSeparators(to)));
    }
}

}  // namespace

MovedToServer MoveToServer(SqlLedger& file, SqlLedger& server) {
    MovedToServer result;
    const QString from = file.Folder() + QStringLiteral("/pdf");
    const QString to = server.Folder() + QStringLiteral("/pdf");
    if (QDir(from).absolutePath() != QDir(to).absolutePath()) {
        for (const QString& name : QDir(from).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            CopyKeptPdf(from + u'/' + name, to + u'/' + name);
            ++result.pdfFiles;
        }
    }
    server.TakeOver(file);
    result.check = server.Verify();
    result.rows = result.check.rows;
    return result;
}
