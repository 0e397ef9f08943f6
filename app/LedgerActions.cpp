#include "app/LedgerActions.h"

#include "app/DocumentMenu.h"
#include "app/LedgerStartUp.h"
#include "base/AppError.h"
#include "base/Dialogs.h"
#include "layout/PaperList.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/MoveToServer.h"
#include "printing/PrinterJobs.h"
#include "receipt/ReceiptChain.h"
#include "receipt/ReceiptDate.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

LedgerIssueLog& Log(Session& s) {
    LedgerIssueLog* log = LedgerLog(s);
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
    const MovedToServer done = MoveToServer(*local, *remote);
    if (done.check.firstBroken)
        throw AppError(QStringLiteral("サーバーへ %1 行を写しましたが、検証で発行番号 %2 のつながりが切れています（%3）")
                           .arg(done.rows).arg(*done.check.firstBroken).arg(done.check.why));
    return QStringLiteral("台帳をサーバー %1 へ移行しました：%2 行、PDF %3 件、すべてつながっています")
        .arg(remote->Name()).arg(done.rows).arg(done.pdfFiles);
}

void OpenLedgerRow(Session& s, const LedgerEntry& row) {
    OpenDocumentLines(s, row.documentLines.split(u'\n'), QStringLiteral("発行台帳 発行番号 %1").arg(row.number));
}

namespace {

// The issuer block of the receipt page, which is the shop's record rather than the document's.
const char* const kIssuerFields[] = {"CheckBox7", "CheckBox10", "Edit9", "Edit35", "Edit8", "Edit10", "Edit11", "Edit43"};

struct IssuerBlock {
    QHash<QString, QString> texts;
    QHash<QString, bool> checked;
};

IssuerBlock IssuerOnPage(const Controls& c) {
    IssuerBlock block;
    for (const char* name : kIssuerFields) {
        const QString field = QString::fromLatin1(name);
        if (field.startsWith(QStringLiteral("CheckBox"))) block.checked[field] = c.Checked(field);
        else block.texts[field] = c.Text(field);
    }
    return block;
}

void PutIssuer(Controls& c, const IssuerBlock& block) {
    for (auto it = block.checked.begin(); it != block.checked.end(); ++it) c.SetChecked(it.key(), it.value());
    for (auto it = block.texts.begin(); it != block.texts.end(); ++it) c.SetText(it.key(), it.value());
}

// The issuer as the row printed it. The row keeps the postcode and the address as one line
// ("604-8001 京都市…"): a first word of digits and hyphens is the postcode.
IssuerBlock IssuerOfRow(const LedgerEntry& row) {
    static const QRegularExpression postcode(QStringLiteral("^[0-9０-９\\-－ー]+$"));
    IssuerBlock block;
    const qsizetype blank = row.issuerAddress.indexOf(u' ');
    const QString first = blank < 0 ? row.issuerAddress : row.issuerAddress.left(blank);
    const bool hasPostcode = postcode.match(first).hasMatch();
    block.checked[QStringLiteral("CheckBox7")] =
        !row.issuerName.isEmpty() || !row.issuerAddress.isEmpty() || !row.issuerPhone.isEmpty() || !row.issuerFax.isEmpty();
    block.checked[QStringLiteral("CheckBox10")] = row.registrationShown.value_or(!row.issuerRegistration.isEmpty());
    // Rows that kept no telephone or fax (before version 3) leave the page's.
    if (row.hashVersion >= 3) {
        block.texts[QStringLiteral("Edit10")] = row.issuerPhone;
        block.texts[QStringLiteral("Edit11")] = row.issuerFax;
    }
    block.texts[QStringLiteral("Edit9")] = row.issuerName;
    block.texts[QStringLiteral("Edit35")] = hasPostcode ? first : QString();
    block.texts[QStringLiteral("Edit8")] = hasPostcode ? row.issuerAddress.mid(first.size() + 1) : row.issuerAddress;
    block.texts[QStringLiteral("Edit43")] = row.issuerRegistration;
    return block;
}

// The original on the page as it was issued: its paper and document, a receipt's date taken
// as the page's date first (so that no month is refused against today's day) and its issuer.
void PutOriginalOnPage(Session& s, const LedgerEntry& original) {
    if (original.kind == PaperKind::Receipt) {
        const QDate date = QDate::fromString(original.documentDate, Qt::ISODate);
        if (date.isValid()) {
            s.ReceiptDate = QDateTime(date, QTime(0, 0));
            ShowReceiptDate(s);
        }
    }
    OpenLedgerRow(s, original);
    if (original.kind == PaperKind::Receipt) {
        PutIssuer(s.controls, IssuerOfRow(original));
        PreviewReceipt(s);
    }
}

}  // namespace

void ReprintAsReissue(Session& s, const LedgerEntry& row) {
    LedgerIssueLog& log = Log(s);
    if (row.action == LedgerAction::Void) throw AppError(QStringLiteral("取消の行は印刷できません"));
    const qint64 number = row.refersTo.value_or(row.number);
    if (log.Store().Voided(number)) throw AppError(QStringLiteral("発行番号 %1 は取消済みのため再発行できません").arg(number));
    const std::optional<LedgerEntry> original = log.Store().Row(number);
    if (!original) throw AppError(QStringLiteral("発行番号 %1 の行はありません").arg(number));
    // The shop's issuer block comes back after the print: the next receipt is today's.
    const IssuerBlock today = IssuerOnPage(s.controls);
    const auto putBack = [&] {
        log.ReissueNext(std::nullopt);
        if (original->kind == PaperKind::Receipt) PutIssuer(s.controls, today);
    };
    try {
        PutOriginalOnPage(s, *original);
        log.ReissueNext(number);
        if (original->kind == PaperKind::Delivery) PrintDeliverySlip(s);
        else PrintReceipt(s);
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

QString KeptPdfOf(Session& s, const LedgerEntry& row) {
    if (row.pdfFile.isEmpty()) throw AppError(QStringLiteral("発行番号 %1 には保存した PDF がありません").arg(row.number));
    const QString path = SessionLedger(s).Folder() + u'/' + row.pdfFile;
    if (FileSha256(path) != row.pdfSha256)
        throw AppError(QStringLiteral("保存した PDF %1 がないか、記録後に変わっています").arg(QDir::toNativeSeparators(path)));
    return path;
}
