#include "app/LedgerStartUp.h"

#include "app/Settings.h"
#include "base/AppError.h"
#include "base/Dialogs.h"
#include "base/IniFile.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/SqlLedger.h"
#include "session/DataFolder.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::optional<IniFile> SettingsOf(const Session& session) {
    const QString file = SettingsFileToRead(session);
    if (file.isEmpty()) return std::nullopt;
    return IniFile::Read(file);
}

}  // namespace

bool LedgerSwitchedOn(const Session& session) {
    const std::optional<IniFile> ini = SettingsOf(session);
    return !ini || ini->Value(QStringLiteral("Ledger"), QStringLiteral("Record")) != QStringLiteral("0");
}

std::optional<LedgerServer> LedgerServerOf(const Session& session) {
    const QString file = SettingsFileToRead(session);
    return file.isEmpty() ? std::nullopt : LedgerServerIn(file, KeptFolder(session, QStringLiteral("Ledger")));
}

std::optional<LedgerServer> LedgerServerIn(const QString& settingsFile, const QString& pdfFolder) {
    const std::optional<IniFile> ini = IniFile::Read(settingsFile);
    const QString section = QStringLiteral("Ledger");
    if (!ini || ini->Value(section, QStringLiteral("Driver")).compare(QStringLiteral("QPSQL"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (ini->Contains(section, QStringLiteral("Password")))
        throw AppError(QStringLiteral("設定ファイルの [Ledger] に Password があります。パスワードは設定ファイルに書かず、"
                                      "パスワードファイル（~/.pgpass）に書いてください。\nPassword の行を消すまで印刷しません。"));
    LedgerServer server;
    server.host = ini->Value(section, QStringLiteral("Host"));
    bool ok = true;
    const QString port = ini->Value(section, QStringLiteral("Port"));
    if (!port.isEmpty()) server.port = port.toInt(&ok);
    if (!ok || server.port <= 0 || server.port > 65535)
        throw AppError(QStringLiteral("設定ファイルの [Ledger] の Port %1 はポート番号ではありません").arg(port));
    server.database = ini->Value(section, QStringLiteral("Database"));
    server.user = ini->Value(section, QStringLiteral("User"));
    server.service = ini->Value(section, QStringLiteral("Service"));
    server.pdfFolder = ini->Value(section, QStringLiteral("PdfFolder"), pdfFolder);
    if (server.service.isEmpty() && (server.host.isEmpty() || server.database.isEmpty() || server.user.isEmpty()))
        throw AppError(QStringLiteral("設定ファイルの [Ledger] に Host、Database、User（または Service）を書いてください"));
    return server;
}

std::unique_ptr<SqlLedger> OpenLedger(const Session& session) {
    const std::optional<LedgerServer> server = LedgerServerOf(session);
    return server ? SqlLedger::OpenServer(*server) : SqlLedger::OpenFile(LedgerFile(session));
}

QString LedgerFile(const Session& session) {
    if (!session.ledgerFile.isEmpty()) return session.ledgerFile;
    return KeptFolder(session, QStringLiteral("Ledger")) + QStringLiteral("/ledger.sqlite");
}

void OpenIssueLog(Session& session) {
    session.issueLog.reset();
    if (!LedgerSwitchedOn(session)) return;
    std::shared_ptr<LedgerIssueLog> log;
    const QString file = LedgerFile(session);
    bool madeNew = false;
    try {
        // A ledger that is there is used where it is, never replaced by a new one elsewhere; a
        // folder that cannot be written stops the prints, saying which.
        const bool inFile = !LedgerServerOf(session);
        const bool existed = QFileInfo::exists(file);
        if (inFile && existed) CheckLedgerFolder(QFileInfo(file).absolutePath() + u'/');
        log = std::make_shared<LedgerIssueLog>(OpenLedger(session));
        madeNew = inFile && !existed;
    } catch (const AppError& e) {
        log = std::make_shared<LedgerIssueLog>(e.message());
        session.dialogs.Show({QStringLiteral("発行台帳"), e.message(), MessageIcon::Error, MessageButtons::Ok});
    }
    session.issueLog = log;
    // The shop learns once where its copies are kept, so that the folder is backed up and never
    // left behind when the program moves.
    if (madeNew)
        ShowPlainMessage(session.dialogs, QStringLiteral("発行台帳を次の場所に作成しました\r\n%1\r\n"
                                                         "発行した領収書と伝票はここに記録されます。バックアップにはこのフォルダを含めてください")
                                              .arg(QDir::toNativeSeparators(file)));
}

LedgerIssueLog* LedgerLog(const Session& session) { return dynamic_cast<LedgerIssueLog*>(session.issueLog.get()); }

QString LedgerFailure(const Session& session) {
    LedgerIssueLog* log = LedgerLog(session);
    if (!log) return {};
    try {
        log->Store();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
