#pragma once

#include "ledger/HeldRows.h"
#include "ledger/LedgerStore.h"
#include "printing/IssueLog.h"

#include <QElapsedTimer>
#include <QVector>

#include <memory>
#include <optional>

// The issue log over the ledger: each slip's row added once the printer has accepted it or the
// PDF is written. A ledger that could not be opened keeps its message and refuses every print,
// so that nothing is issued unrecorded.
class LedgerIssueLog : public IssueLog {
public:
    explicit LedgerIssueLog(std::unique_ptr<LedgerStore> store) : store_(std::move(store)) {}
    explicit LedgerIssueLog(const QString& failure) : failure_(failure) {}

    bool Prepare(Session& session, const QString& output) override;
    void Issued(Session& session, const QString& pdfFile = {}) override;
    void Dropped(Session& session) override;

    // The slips of one PDF file written page by page: the prepared slip waits as the file's next
    // page; RecordHeld keeps the finished file and adds every waiting row in one transaction.
    void Hold(Session& session);
    void RecordHeld(const QString& pdfFile);

    // Whether slips without a number are also found as issued by their content (the rows of a
    // list printed again); the window and saved documents leave them alone, where the same slip
    // is often wanted twice.
    void MatchUnnumbered(bool on) { matchUnnumbered_ = on; }

    // The next slip prepared is a reissue of row `original`, asked for in the ledger window: no
    // question, the mark on. Nothing: back to asking.
    void ReissueNext(std::optional<qint64> original) { reissueOf_ = original; }

    // The highest receipt sequence issued for the date, the slips waiting in a PDF counted;
    // 0 without a ledger (every print is refused then anyway).
    int HighestSequence(const QDate& date);

    // The ledger; AppError with the opening's message when there is none, or with the message
    // of Stop.
    LedgerStore& Store();
    // The ledger was found damaged after it was opened: from now on every print is refused with
    // `failure`, as when it could not be opened.
    void Stop(const QString& failure) { failure_ = failure; }

    // Whether the ledger failed while slips were being issued (a lost connection, a full disk): a
    // run of many slips stops there rather than print on without rows.
    bool Failed() const { return failed_; }

private:
    bool PrepareRow(Session& session, const QString& output);
    // The file kept in the ledger's folder under its own hash: "pdf/<sha256>.pdf".
    // AppError when it cannot be kept. Returns its path relative to the ledger's folder and its hash.
    std::pair<QString, QString> KeepPdf(const QString& pdfFile);
    void CheckRoom();
    LedgerEntry AsPrinted(Session& session);

    std::unique_ptr<LedgerStore> store_;
    QString failure_;
    std::optional<LedgerEntry> prepared_;
    std::optional<qint64> reissueOf_;
    HeldRows held_;
    QElapsedTimer roomChecked_;  // since the folder last had room
    bool failed_ = false;
    bool matchUnnumbered_ = false;
};

// The original that a void of row `number` would cancel: AppError when the row is unknown, is
// itself a void, or its original is void already. Asked before the reason is.
qint64 VoidableOriginal(LedgerStore& store, qint64 number);

// Records a void of row `number` (resolved to its original): AppError when it is unknown or
// already void, or the reason is empty.
LedgerEntry VoidRow(LedgerStore& store, qint64 number, const QString& reason, const QString& operatorName,
                    const QDateTime& now);
