#include "app/LedgerActions.h"

#include "app/DocumentMenu.h"
#include "base/AppError.h"
#include "layout/PaperList.h"
#include "ledger/LedgerIssueLog.h"
#include "printing/PrinterJobs.h"
#include "session/Session.h"

#include <QDir>

namespace {

LedgerIssueLog& Log(Session& s) {
    auto* log = dynamic_cast<LedgerIssueLog*>(s.issueLog.get());
    if (!log) throw AppError(QStringLiteral("発行台帳は設定で記録しないことになっています（[Ledger] Record=0）"));
    return *log;
}

}  // namespace

LedgerStore& SessionLedger(Session& s) { return Log(s).Store(); }

void OpenLedgerRow(Session& s, const LedgerEntry& row) {
    OpenDocumentLines(s, row.documentLines.split(u'\n'), QStringLiteral("発行台帳 発行番号 %1").arg(row.number));
}

void ReprintAsReissue(Session& s, const LedgerEntry& row) {
    LedgerIssueLog& log = Log(s);
    if (row.action == LedgerAction::Void) throw AppError(QStringLiteral("取消の行は印刷できません"));
    const qint64 original = row.refersTo.value_or(row.number);
    if (log.Store().Voided(original)) throw AppError(QStringLiteral("発行番号 %1 は取消済みのため再発行できません").arg(original));
    OpenLedgerRow(s, row);
    log.ReissueNext(original);
    try {
        if (row.kind == PaperKind::Delivery) PrintDeliverySlip(s);
        else PrintReceipt(s);
    } catch (...) {
        log.ReissueNext(std::nullopt);
        throw;
    }
    log.ReissueNext(std::nullopt);
}

QString KeptPdfOf(Session& s, const LedgerEntry& row) {
    if (row.pdfFile.isEmpty()) throw AppError(QStringLiteral("発行番号 %1 には保存した PDF がありません").arg(row.number));
    const QString path = SessionLedger(s).Folder() + u'/' + row.pdfFile;
    if (FileSha256(path) != row.pdfSha256)
        throw AppError(QStringLiteral("保存した PDF %1 がないか、記録後に変わっています").arg(QDir::toNativeSeparators(path)));
    return path;
}
