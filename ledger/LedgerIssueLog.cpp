#include "ledger/LedgerIssueLog.h"

#include "base/AppError.h"
#include "base/Dialogs.h"
#include "layout/PaperList.h"
#include "ledger/IssueEntry.h"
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

void LedgerIssueLog::CheckRoom() {
    // A run of many slips looks once a second, not at every slip: the look costs more than a row.
    if (roomChecked_.isValid() && !roomChecked_.hasExpired(1000)) return;
    const QString folder = Store().Folder() + u'/';
    if (!CanMakeFilesIn(folder))
        throw AppError(QStringLiteral("発行台帳のフォルダ %1 に書き込めないため印刷しません。\n"
                                      "フォルダの権限を確かめてください。").arg(Shown(folder)));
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

bool LedgerIssueLog::PrepareRow(Session& s, const QString& output) {
    LedgerStore& store = Store();
    CheckRoom();
    LedgerEntry entry = EntryOfPage(s, output);
    s.reissueMark = false;
    if (reissueOf_) {
        entry.action = LedgerAction::Reissue;
        entry.refersTo = *reissueOf_;
        s.reissueMark = true;
    } else if (!entry.slipNumber.isEmpty() || matchUnnumbered_) {
        const QVector<LedgerEntry> issued = entry.slipNumber.isEmpty() ? store.UnnumberedWithLines(entry.documentLines)
                                                                       : store.WithSlipNumber(entry.slipNumber);
        const auto same = std::find_if(issued.begin(), issued.end(), [&](const LedgerEntry& e) {
            return e.documentLines == entry.documentLines && !store.Voided(e.refersTo.value_or(e.number));
        });
        if (same != issued.end()) {
            const QString slip = entry.slipNumber.isEmpty() ? QStringLiteral("同じ内容の伝票")
                                                            : QStringLiteral("伝票番号 %1").arg(entry.slipNumber);
            const MessageAnswer answer = s.dialogs.Show({QStringLiteral("再発行"),
                                                         QStringLiteral("%1 は発行済みです（発行番号 %2）。\n"
                                                                        "再発行として印刷しますか？")
                                                             .arg(slip)
                                                             .arg(same->refersTo.value_or(same->number)),
                                                         MessageIcon::Question, MessageButtons::YesNo});
            if (answer != MessageAnswer::Yes) return false;
            entry.action = LedgerAction::Reissue;
            entry.refersTo = same->refersTo.value_or(same->number);
            s.reissueMark = true;
        } else if (!issued.isEmpty()) {
            const MessageAnswer answer = s.dialogs.Show({QStringLiteral("伝票番号"),
                                                         QStringLiteral("伝票番号 %1 は別の内容で発行済みです（発行番号 %2）。\n"
                                                                        "同じ番号のまま印刷しますか？")
                                                             .arg(entry.slipNumber)
                                                             .arg(issued.front().number),
                                                         MessageIcon::Warning, MessageButtons::YesNo});
            if (answer != MessageAnswer::Yes) return false;
        }
    }
    prepared_ = std::move(entry);
    return true;
}

// The row as the page was printed (the print run writes some fields in their printed form), with
// what Prepare decided: the act and its original.
LedgerEntry LedgerIssueLog::AsPrinted(Session& s) {
    LedgerEntry entry = EntryOfPage(s, prepared_->output);
    entry.action = prepared_->action;
    entry.refersTo = prepared_->refersTo;
    prepared_.reset();
    return entry;
}

void LedgerIssueLog::Issued(Session& s, const QString& pdfFile) {
    if (!prepared_) {
        s.reissueMark = false;
        return;
    }
    QVector<LedgerEntry> entries{AsPrinted(s)};
    s.reissueMark = false;
    if (!pdfFile.isEmpty()) WithPdf(entries.first(), KeepPdf(pdfFile));
    try {
        Store().Append(entries);
    } catch (const AppError& e) {
        failed_ = true;
        throw AppError(QStringLiteral("印刷しましたが、発行台帳に記録できませんでした。\n") + e.message());
    }
}

void LedgerIssueLog::Dropped(Session& s) {
    s.reissueMark = false;
    prepared_.reset();
}

void LedgerIssueLog::Hold(Session& s) {
    if (prepared_) {
        LedgerEntry entry = AsPrinted(s);
        entry.pdfPage = static_cast<int>(held_.Size() + 1);
        held_.Add(entry);
    }
    s.reissueMark = false;
}

void LedgerIssueLog::RecordHeld(const QString& pdfFile) {
    const qint64 count = held_.Size();
    if (count == 0) return;
    const std::unique_ptr<HeldRows::Reader> rows = held_.Take();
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
