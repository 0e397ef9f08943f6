#include "ledger/LedgerIssueLog.h"

#include "base/AppError.h"
#include "base/Dialogs.h"
#include "layout/PaperList.h"
#include "ledger/IssueEntry.h"
#include "receipt/ReceiptDate.h"
#include "session/DataFolder.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

namespace {

// Room for a row and its journal, with some to spare; a kept PDF needs its own size on top.
constexpr qint64 kRoomForRows = 4 * 1024 * 1024;

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The row's slip on a page of the kept PDF: its path and hash.
void WithPdf(LedgerEntry& e, const std::pair<QString, QString>& kept) {
    e.pdfFile = kept.first;
    e.pdfSha256 = kept.second;
    if (e.pdfPage == 0) e.pdfPage = 1;
}

}  // namespace

LedgerStore& LedgerIssueLog::Store() {
    if (!store_ || !failure_.isEmpty()) throw AppError(failure_);
    return *store_;
}

void CheckLedgerFolder(const QString& folder) {
    if (!CanMakeFilesIn(folder))
        throw AppError(QStringLiteral("発行台帳のフォルダ %1 に書き込めないため印刷しません。\n"
                                      "フォルダの権限を確かめてください。").arg(Shown(folder)));
}

void LedgerIssueLog::CheckRoom() {
    // A run of many slips looks once a second, not at every slip: the look costs more than a row.
    if (roomChecked_.isValid() && !roomChecked_.hasExpired(1000)) return;
    const QString folder = Store().Folder() + u'/';
    CheckLedgerFolder(folder);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kRoomForRows)
        throw AppError(QStringLiteral("発行台帳のあるディスク（%1）に空きがないため印刷しません。\n"
                                      "空きを作ってからもう一度印刷してください。").arg(Shown(storage.rootPath())));
    roomChecked_.start();
}

int LedgerIssueLog::HighestSequence(const QDate& date) {
    if (!store_ || !failure_.isEmpty()) return 0;
    int highest = store_->HighestSequence(date);
    const QString prefix = date.toString(QStringLiteral("yyMMdd-"));
    return std::max(highest, held_.HighestSequence(prefix));
}

bool LedgerIssueLog::Prepare(Session& s, const QString& output) {
    try {
        return PrepareRow(s, output);
    } catch (const AppError&) {
        failed_ = true;
        throw;
    }
}

QString LedgerIssueLog::IssuedBefore(const QString& what, qint64 number) {
    return QStringLiteral("%1 は発行済みです（発行番号 %2）。印刷しませんでした。\n"
                          "再発行は、ウィンドウの「表示 → 発行台帳」で発行番号 %2 の行を選び、「再発行として印刷」で印刷できます。")
        .arg(what)
        .arg(number);
}

bool LedgerIssueLog::OrderIssued(LedgerStore& store, const QString& orderNumber) {
    if (orderNumber.isEmpty()) return false;
    const QString what = QStringLiteral("注文番号 %1").arg(orderNumber);
    if (const auto page = heldOrders_.constFind(orderNumber); page != heldOrders_.cend()) {
        declined_ = QStringLiteral("%1 はこの PDF の %2 ページ目に出力済みです。印刷しませんでした。").arg(what).arg(*page);
        return true;
    }
    for (const LedgerEntry& e : store.WithOrderNumber(orderNumber)) {
        const qint64 original = e.refersTo.value_or(e.number);
        if (store.Voided(original)) continue;
        declined_ = IssuedBefore(what, original);
        return true;
    }
    return false;
}

bool LedgerIssueLog::PrepareRow(Session& s, const QString& output) {
    LedgerStore& store = Store();
    CheckRoom();
    LedgerEntry entry = EntryOfPage(s, output);
    entry.orderNumber = orderNumber_;
    declined_.clear();
    s.reissueMark = false;
    reissued_.reset();
    if (reissueOf_) {
        const std::optional<LedgerEntry> original = store.Row(*reissueOf_);
        if (!original) throw AppError(QStringLiteral("発行番号 %1 の行はありません").arg(*reissueOf_));
        // A page that does not hold the original (its paper gone from the list, say) is no copy of it.
        if (!SameContent(*original, entry))
            throw AppError(QStringLiteral("発行番号 %1 の内容をページに戻せないため再発行しません。\n"
                                          "用紙「%2」が用紙リストにあるか確かめてください。")
                               .arg(*reissueOf_)
                               .arg(original->paper));
        return Reissue(s, std::move(entry), *original);
    }
    // A row of an order list is the order: its number decides, and a later order of the same
    // customer and goods is no repeat.
    if (OrderIssued(store, entry.orderNumber)) return false;
    if (!entry.orderNumber.isEmpty()) return Keep(std::move(entry));
    if (entry.slipNumber.isEmpty() && !matchUnnumbered_) return Keep(std::move(entry));
    const QVector<LedgerEntry> issued = entry.slipNumber.isEmpty() ? store.UnnumberedWithLines(entry.documentLines)
                                                                   : store.WithSlipNumber(entry.slipNumber);
    const auto same = std::find_if(issued.begin(), issued.end(), [&](const LedgerEntry& e) {
        return SameContent(e, entry) && !store.Voided(e.refersTo.value_or(e.number));
    });
    if (same != issued.end()) {
        const qint64 number = same->refersTo.value_or(same->number);
        const QString slip = entry.slipNumber.isEmpty() ? QStringLiteral("同じ内容の伝票")
                                                        : QStringLiteral("伝票番号 %1").arg(entry.slipNumber);
        const MessageAnswer answer = s.dialogs.Show({QStringLiteral("再発行"),
                                                     QStringLiteral("%1 は発行済みです（発行番号 %2）。\n"
                                                                    "再発行として印刷しますか？")
                                                         .arg(slip)
                                                         .arg(number),
                                                     MessageIcon::Question, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) {
            declined_ = IssuedBefore(slip, number);
            return false;
        }
        return Reissue(s, std::move(entry), store.Row(number).value_or(*same));
    }
    // A slip without a number whose like was voided is issued anew.
    if (issued.isEmpty() || entry.slipNumber.isEmpty()) return Keep(std::move(entry));
    // The likely click must not give one number to two receipts: the next free number comes first.
    const QString next = SlipNumberText(s.ReceiptDate.date(), std::min(HighestSequence(s.ReceiptDate.date()) + 1, 99));
    MessageRequest question{QStringLiteral("伝票番号"),
                            QStringLiteral("伝票番号 %1 は別の内容で発行済みです（発行番号 %2）。\n"
                                           "空いている次の番号 %3 で印刷しますか？")
                                .arg(entry.slipNumber)
                                .arg(issued.front().number)
                                .arg(next),
                            MessageIcon::Warning, MessageButtons::YesNoCancel};
    question.captions = {QStringLiteral("次の番号で印刷"), QStringLiteral("同じ番号で印刷"), QStringLiteral("キャンセル")};
    const MessageAnswer answer = s.dialogs.Show(question);
    if (answer == MessageAnswer::Yes) {
        UseFirstFreeSequence(s);
        if (s.controls.Text(QStringLiteral("Edit7")) == entry.slipNumber)
            throw AppError(QStringLiteral("%1 の伝票番号は 99 番まで使われているため、次の番号がありません")
                               .arg(s.ReceiptDate.date().toString(QStringLiteral("yyyy-MM-dd"))));
        return PrepareRow(s, output);
    }
    if (answer != MessageAnswer::No) {
        declined_ = QStringLiteral("伝票番号 %1 は別の内容で発行済みです（発行番号 %2）。同じ番号では印刷しませんでした。\n"
                                   "伝票番号を変えるか空けて印刷してください。")
                        .arg(entry.slipNumber)
                        .arg(issued.front().number);
        return false;
    }
    return Keep(std::move(entry));
}

bool LedgerIssueLog::Keep(LedgerEntry entry) {
    prepared_ = std::move(entry);
    return true;
}

bool LedgerIssueLog::Reissue(Session& s, LedgerEntry entry, const LedgerEntry& original) {
    entry.action = LedgerAction::Reissue;
    entry.refersTo = original.refersTo.value_or(original.number);
    reissued_ = original;
    s.reissueMark = true;
    return Keep(std::move(entry));
}

// The row as the page was printed (the print run writes some fields in their printed form), with
// what Prepare decided: the act and its original. A reissue keeps its original's content as it
// was issued, whatever the page showed of it, with this print's time, place and output.
LedgerEntry LedgerIssueLog::AsPrinted(Session& s) {
    LedgerEntry printed = ContentOfPage(s, *prepared_);
    printed.action = prepared_->action;
    printed.refersTo = prepared_->refersTo;
    printed.orderNumber = prepared_->orderNumber;
    prepared_.reset();
    if (printed.action != LedgerAction::Reissue || !reissued_) return printed;
    LedgerEntry entry = *reissued_;
    reissued_.reset();
    entry.number = 0;
    entry.action = LedgerAction::Reissue;
    entry.refersTo = printed.refersTo;
    entry.hashVersion = kLedgerHashVersion;  // the copy is a new row, hashed as rows are now
    TakeStamp(entry, printed);
    entry.pdfFile.clear();
    entry.pdfSha256.clear();
    entry.pdfPage = 0;
    entry.reason.clear();
    entry.operatorName.clear();
    entry.previousHash.clear();
    entry.hash.clear();
    return entry;
}

void LedgerIssueLog::Issued(Session& s, const QString& pdfFile) {
    if (!prepared_) {
        s.reissueMark = false;
        return;
    }
    // A printer may have kept the slip waiting: the row's time is when it was accepted.
    prepared_->issuedAt = TimeWithOffset(s.now());
    QVector<LedgerEntry> entries{AsPrinted(s)};
    s.reissueMark = false;
    if (!pdfFile.isEmpty()) WithPdf(entries.first(), KeepPdf(pdfFile));
    try {
        Store().Append(entries);
    } catch (const AppError& e) {
        failed_ = true;
        throw AppError(QStringLiteral("印刷しましたが、発行台帳に記録できませんでした。\n") + e.message());
    }
    // The number is spent: the page moves on to the next free one, so that the next receipt
    // does not meet it.
    if (entries.front().action == LedgerAction::Issue && entries.front().kind == PaperKind::Receipt) UseFirstFreeSequence(s);
}

void LedgerIssueLog::Dropped(Session& s) {
    s.reissueMark = false;
    prepared_.reset();
    reissued_.reset();
}

void LedgerIssueLog::Hold(Session& s) {
    if (prepared_) {
        LedgerEntry entry = AsPrinted(s);
        entry.pdfPage = static_cast<int>(held_.Size() + 1);
        held_.Add(entry);
        if (!entry.orderNumber.isEmpty()) heldOrders_.insert(entry.orderNumber, entry.pdfPage);
    }
    s.reissueMark = false;
}

void LedgerIssueLog::RecordHeld(const QString& pdfFile) {
    const qint64 count = held_.Size();
    if (count == 0) return;
    const std::unique_ptr<HeldRows::Reader> rows = held_.Take();
    heldOrders_.clear();
    try {
        const std::pair<QString, QString> kept = KeepPdf(pdfFile);
        Store().AppendEach(count, [&] {
            LedgerEntry e = rows->Next();
            WithPdf(e, kept);
            return e;
        });
    } catch (const AppError&) {
        failed_ = true;
        throw;
    }
}

void LedgerIssueLog::DropHeld() {
    held_.Clear();
    heldOrders_.clear();
}

std::pair<QString, QString> LedgerIssueLog::KeepPdf(const QString& pdfFile) {
    const QString sha = FileSha256(pdfFile);
    if (sha.isEmpty()) throw AppError(QStringLiteral("PDFファイル %1 を読めないため発行台帳に記録できません").arg(Shown(pdfFile)));
    const QString relative = QStringLiteral("pdf/%1.pdf").arg(sha);
    const QString kept = Store().Folder() + u'/' + relative;
    if (FileSha256(kept) != sha) {
        QDir().mkpath(Store().Folder() + QStringLiteral("/pdf"));
        // A copy under a passing name, renamed once whole, so that a kept file is never half.
        const QString part = kept + QStringLiteral(".part");
        QFile::remove(part);
        QFile::remove(kept);
        if (!QFile::copy(pdfFile, part) || !QFile::rename(part, kept)) {
            QFile::remove(part);
            throw AppError(QStringLiteral("PDFファイルを発行台帳のフォルダ %1 に残せません").arg(Shown(Store().Folder())));
        }
    }
    return {relative, sha};
}

qint64 VoidableOriginal(LedgerStore& store, qint64 number) {
    const std::optional<LedgerEntry> row = store.Row(number);
    if (!row) throw AppError(QStringLiteral("発行番号 %1 の行はありません").arg(number));
    if (row->action == LedgerAction::Void) throw AppError(QStringLiteral("発行番号 %1 は取消の行です").arg(number));
    const qint64 original = row->refersTo.value_or(row->number);
    if (store.Voided(original)) throw AppError(QStringLiteral("発行番号 %1 は取消済みです").arg(original));
    if (original != number && !store.Row(original))
        throw AppError(QStringLiteral("発行番号 %1 の行はありません").arg(original));
    return original;
}

LedgerEntry VoidRow(LedgerStore& store, qint64 number, const QString& reason, const QString& operatorName,
                    const QDateTime& now) {
    const qint64 original = VoidableOriginal(store, number);
    if (reason.trimmed().isEmpty()) throw AppError(QStringLiteral("取消の理由を入力してください"));
    LedgerEntry entry = *store.Row(original);
    entry.action = LedgerAction::Void;
    entry.refersTo = original;
    entry.hashVersion = kLedgerHashVersion;
    entry.issuedAt = TimeWithOffset(now);
    entry.user = CurrentUser();
    entry.host = CurrentHost();
    entry.reason = reason.trimmed();
    entry.operatorName = operatorName.trimmed().isEmpty() ? entry.user : operatorName.trimmed();
    entry.output.clear();
    entry.pdfFile.clear();
    entry.pdfSha256.clear();
    entry.pdfPage = 0;
    QVector<LedgerEntry> rows{entry};
    store.Append(rows);
    return rows.front();
}
