#pragma once

#include <QString>

struct Session;

// Whether a file can be made in the folder (ending with a path separator): the only sure test,
// whatever the permissions say.
bool CanMakeFilesIn(const QString& folder);

// The folder that receives what the program keeps (SaveText, SavePict): the executable's folder
// when files can be made there, as on the desktops the program was made for; otherwise
// `userFolder` (made when missing), since a program installed for all users cannot write its own
// folder. Both end with a path separator, and so does the result.
QString WritableDataFolder(const QString& appFolder, const QString& userFolder);

// The data folder whose "Ledger/ledger.sqlite" is the issue ledger: of the two, the one that
// holds a ledger (the executable's first), so that the ledger stays where its rows are when a
// folder's permissions change; with none yet, the one WritableDataFolder gives, where the new
// ledger is made.
QString LedgerDataFolder(const QString& appFolder, const QString& userFolder);
inline const QString kLedgerFileInDataFolder = QStringLiteral("Ledger/ledger.sqlite");

// "<data folder>SaveText" and the like, without a separator at the end.
QString KeptFolder(const Session& session, const QString& name);
