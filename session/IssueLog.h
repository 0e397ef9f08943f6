#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

struct Session;

// What keeps a record of every slip issued: asked before a slip goes out and told once the
// printer has accepted it or the PDF is written. None in a session without a ledger.
class IssueLog {
public:
    virtual ~IssueLog() = default;
    // Before the slip of the page goes to `output` (a printer's name, or "PDF"): false when the
    // user declines (a reissue not wanted); AppError when the slip could not be recorded, so
    // that it is not printed. May switch the reissue mark on for the print that follows.
    virtual bool Prepare(Session& session, const QString& output) = 0;
    // The slip prepared last went out; `pdfFile` is the written PDF, empty for a printer.
    virtual void Issued(Session& session, const QString& pdfFile = {}) = 0;
    // The print failed or was dropped after Prepare: nothing is recorded, the mark goes off.
    virtual void Dropped(Session& session) = 0;
    // The highest sequence of the receipt slip numbers issued for a date, so that the receipt
    // page never offers a number given before; 0 when none was.
    virtual int HighestSequence(const QDate& date) = 0;
};

// Runs `print` (which sends the slip to `output`) between the session's log's Prepare and Issued,
// or Dropped when it fails; `pdfFile` is the file the print writes. Without a log it only prints.
// False when the log declined the slip, which then was not printed.
bool IssueThrough(Session& session, const QString& output, const std::function<void()>& print,
                  const QString& pdfFile = {});

// While it lasts, prints issue nothing: a test print of a layout with sample data is no slip
// given to anyone, so the session's log is set aside and takes no number.
class NothingIssued {
public:
    explicit NothingIssued(Session& session);
    ~NothingIssued();
    NothingIssued(const NothingIssued&) = delete;
    NothingIssued& operator=(const NothingIssued&) = delete;

private:
    Session& session_;
    std::shared_ptr<IssueLog> log_;
};
