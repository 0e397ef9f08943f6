#include "app/LedgerCheck.h"

#include "app/LedgerActions.h"
#include "app/LedgerStartUp.h"
#include "base/Dialogs.h"
#include "base/Guarded.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/SqlLedger.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace {

// Refuses every print from now on with `fault`.
void StopPrinting(Session& session, const QString& fault) {
    if (LedgerIssueLog* log = LedgerLog(session)) log->Stop(fault);
}

}  // namespace

QThread* CheckLedgerInBackground(Session& session, QObject* context) {
    const std::shared_ptr<IssueLog> held = session.issueLog;
    LedgerIssueLog* log = LedgerLog(session);
    if (!log) return nullptr;
    QString file;
    try {
        if (const auto* ledger = dynamic_cast<const SqlLedger*>(&log->Store())) file = ledger->File();
    } catch (const AppError&) {
        return nullptr;  // not opened: its message is out already
    }
    if (file.isEmpty()) return nullptr;
    const auto fault = std::make_shared<QString>();
    QThread* thread = QThread::create([file, fault] { *fault = SqlLedger::CheckFile(file); });
    QObject::connect(thread, &QThread::finished, context, [&session, weak = std::weak_ptr<IssueLog>(held), fault] {
        Guarded(session.dialogs, [&] {
            // A log that has since been replaced (another ledger opened) is not this file's.
            if (fault->isEmpty() || weak.lock() != session.issueLog) return;
            StopPrinting(session, *fault);
            session.dialogs.Show({QStringLiteral("発行台帳"),
                                  QStringLiteral("発行台帳の点検で問題が見つかったため、印刷を止めました。\n") + *fault,
                                  MessageIcon::Error, MessageButtons::Ok});
        });
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // A check still running when the program quits is waited for, not torn down under it.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, thread, [thread] { thread->wait(); });
    thread->start(QThread::LowPriority);
    return thread;
}

ChainCheck VerifySessionLedger(Session& session) {
    try {
        return SessionLedger(session).Verify();
    } catch (const LedgerDamaged& e) {
        StopPrinting(session, e.message());
        throw;
    }
}
