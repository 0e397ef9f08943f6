#include "session/DataFolder.h"

#include "session/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

bool CanMakeFilesIn(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("write-test-XXXXXX"));
    return probe.open();
}

QString WritableDataFolder(const QString& appFolder, const QString& userFolder) {
    if (CanMakeFilesIn(appFolder)) return appFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

QString LedgerDataFolder(const QString& appFolder, const QString& userFolder) {
    for (const QString& folder : {appFolder, userFolder})
        if (QFileInfo::exists(folder + kLedgerFileInDataFolder)) return folder;
    return WritableDataFolder(appFolder, userFolder);
}

QString KeptFolder(const Session& session, const QString& name) { return session.dataFolder + name; }
