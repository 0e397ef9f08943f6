#include "session/IssueLog.h"

#include "session/Session.h"

bool IssueThrough(Session& session, const QString& output, const std::function<void()>& print, const QString& pdfFile) {
    IssueLog* log = session.issueLog.get();
    if (!log) {
        print();
        return true;
    }
    if (!log->Prepare(session, output)) return false;
    try {
        print();
    } catch (...) {
        log->Dropped(session);
        throw;
    }
    log->Issued(session, pdfFile);
    return true;
}

NothingIssued::NothingIssued(Session& session) : session_(session), log_(std::move(session.issueLog)) {
    session_.issueLog.reset();
}

NothingIssued::~NothingIssued() { session_.issueLog = std::move(log_); }
