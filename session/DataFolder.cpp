#include "session/DataFolder.h"

#include "session/Session.h"

#include <QDir>
#include <QTemporaryFile>

namespace {

// Whether a file can be made in the folder: the only sure test, whatever the permissions say.
bool CanMakeFilesIn(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("write-test-XXXXXX"));
    return probe.open();
}

}  // namespace

QString WritableDataFolder(const QString& appFolder, const QString& userFolder) {
    if (CanMakeFilesIn(appFolder)) return appFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

QString KeptFolder(const Session& session, const QString& name) { return session.dataFolder + name; }
