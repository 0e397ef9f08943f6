#include "app/LedgerActions.h"

#include "app/DocumentMenu.h"
#include "app/LedgerStartUp.h"
#include "base/AppError.h"
#include "base/Dialogs.h"
#include "layout/PaperList.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/LedgerMigration.h"
#include "printing/PrinterJobs.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>

namespace {

LedgerIssueLog& Log(Session& s) {
    auto* log = dynamic_cast<LedgerIssueLog*>(s.issueLog.get());
    if (!log) throw AppError(QStringLiteral("発行台帳は設定で記録しないことになっています（[Ledger] Record=0）"));
    return *log;
}

}  // namespace

LedgerStore& SessionLedger(Session& s) { return Log(s).Store(); }

QString MigrateLedgerToServer(Session& s) {
    const std::optional<LedgerServer> server = LedgerServerOf(s);
    if (!server)
        throw AppError(QStringLiteral("移行先のサーバーがありません。設定ファイルの [Ledger] に Driver=QPSQL と "
                                      "Host、Port、Database、User を書いてから、もう一度開いてください。"));
    const QString file = LedgerFile(s);
    if (!QFileInfo::exists(file)) throw AppError(QStringLiteral("発行台帳 %1 がありません").arg(QDir::toNativeSeparators(file)));
    const std::unique_ptr<SqlLedger> remote = SqlLedger::OpenServer(*server);
    const MessageAnswer answer = s.dialogs.Show({QStringLiteral("台帳をサーバーへ移行"),
                                                 QStringLiteral("発行台帳 %1 の行と PDF をサーバー %2 の空の台帳へ写します。\n"
                                                                "台帳ファイルはそのまま残ります。移行しますか？")
                                                     .arg(QDir::toNativeSeparators(file), remote->Name()),
                                                 MessageIcon::Question, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes) return {};
    const std::unique_ptr<SqlLedger> local = SqlLedger::OpenFile(file);
    const LedgerMigration done = MigrateToServer(*local, *remote);
    if (done.check.firstBroken)
        throw AppError(QStringLiteral("サーバーへ %1 行を写しましたが、検証で発行番号 %2 のつながりが切れています（%3）")
                           .arg(done.rows).arg(*done.check.firstBroken).arg(done.check.why));
    return QStringLiteral("台帳をサーバー %1 へ移行しました：%2 行、PDF %3 件、すべてつながっています")
        .arg(remote->Name()).arg(done.rows).arg(done.pdfFiles);
}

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
