#include "app/LedgerStartUp.h"

#include "app/Settings.h"
#include "base/AppError.h"
#include "base/Dialogs.h"
#include "base/IniFile.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/SqlLedger.h"
#include "session/DataFolder.h"
#include "session/Session.h"

bool LedgerSwitchedOn(const Session& session) {
    const QString file = SettingsFileToRead(session);
    if (file.isEmpty()) return true;
    const std::optional<IniFile> ini = IniFile::Read(file);
    return !ini || ini->Value(QStringLiteral("Ledger"), QStringLiteral("Record")) != QStringLiteral("0");
}

QString LedgerFile(const Session& session) {
    if (!session.ledgerFile.isEmpty()) return session.ledgerFile;
    return KeptFolder(session, QStringLiteral("Ledger")) + QStringLiteral("/ledger.sqlite");
}

void OpenIssueLog(Session& session) {
    session.issueLog.reset();
    session.highestIssuedSequence = nullptr;
    if (!LedgerSwitchedOn(session)) return;
    std::shared_ptr<LedgerIssueLog> log;
    try {
        log = std::make_shared<LedgerIssueLog>(SqlLedger::OpenFile(LedgerFile(session)));
    } catch (const AppError& e) {
        log = std::make_shared<LedgerIssueLog>(e.message());
        session.dialogs.Show({QStringLiteral("発行台帳"), e.message(), MessageIcon::Error, MessageButtons::Ok});
    }
    session.issueLog = log;
    session.highestIssuedSequence = [raw = log.get()](const QDate& date) { return raw->HighestSequence(date); };
}

QString LedgerFailure(const Session& session) {
    auto* log = dynamic_cast<LedgerIssueLog*>(session.issueLog.get());
    if (!log) return {};
    try {
        log->Store();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
