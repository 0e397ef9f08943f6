#pragma once

#include "ledger/HeldRows.h"
#include "ledger/LedgerStore.h"
#include "session/IssueLog.h"

#include <QElapsedTimer>
#include <QHash>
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
    // The file could not be written: its waiting rows are dropped, so that no later file records them.
    void DropHeld();

    // Whether slips without a number are also found as issued by their content (the rows of a
    // list printed again); the window and saved documents leave them alone, where the same slip
    // is often wanted twice.
    void MatchUnnumbered(bool on) { matchUnnumbered_ = on; }

    // The shop's order number of the slips prepared next (empty: none). An order issued before,
    // on any paper, is declined: an order is shipped once.
    void ForOrder(const QString& orderNumber) { orderNumber_ = orderNumber; }

    // Why the last slip prepared was declined, and how to reissue it: for a run that cannot ask.
    const QString& Declined() const { return declined_; }

    // The next slip prepared is a reissue of row `original`, asked for in the ledger window: no
    // question, the mark on. Nothing: back to asking.
    void ReissueNext(std::optional<qint64> original) { reissueOf_ = original; }

    // The highest receipt sequence issued for the date, the slips waiting in a PDF counted;
    // 0 without a ledger (every print is refused then anyway).
    int HighestSequence(const QDate& date) override;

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
    // The slip of the page is prepared as it is; or as a reissue of `original`, with the mark.
    bool Keep(LedgerEntry entry);
    bool Reissue(Session& session, LedgerEntry entry, const LedgerEntry& original);
    // The message of a slip declined as issued before as row `number`.
    QString IssuedBefore(const QString& what, qint64 number);
    // Whether the order was issued before (a row not voided, or a page waiting in the PDF); sets
    // the message.
    bool OrderIssued(LedgerStore& store, const QString& orderNumber);
    // The file kept in the ledger's folder under its own hash: "pdf/<sha256>.pdf".
    // AppError when it cannot be kept. Returns its path relative to the ledger's folder and its hash.
    std::pair<QString, QString> KeepPdf(const QString& pdfFile);
    void CheckRoom();
    LedgerEntry AsPrinted(Session& session);

    std::unique_ptr<LedgerStore> store_;
    QString failure_;
    std::optional<LedgerEntry> prepared_;
    std::optional<qint64> reissueOf_;
    std::optional<LedgerEntry> reissued_;  // the original of the prepared reissue
    HeldRows held_;
    QElapsedTimer roomChecked_;  // since the folder last had room
    bool failed_ = false;
    bool matchUnnumbered_ = false;
    QString orderNumber_;
    QString declined_;
    QHash<QString, int> heldOrders_;  // the order numbers of the held rows, with their pages
};

// AppError naming the ledger's folder (ending with a separator) when no file can be made there,
// so that nothing is printed that could not be recorded.
void CheckLedgerFolder(const QString& folder);

// The original that a void of row `number` would cancel: AppError when the row is unknown, is
// itself a void, or its original is void already. Asked before the reason is.
qint64 VoidableOriginal(LedgerStore& store, qint64 number);

// Records a void of row `number` (resolved to its original): AppError when it is unknown or
// already void, or the reason is empty.
LedgerEntry VoidRow(LedgerStore& store, qint64 number, const QString& reason, const QString& operatorName,
                    const QDateTime& now);
