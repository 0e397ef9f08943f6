#pragma once

#include <QString>

struct Session;

// The settings file "<executable's name>.ini", section "Setting": the last paper kind and papers,
// the printer, the two fonts and the two text sizes of the receipt page.

struct SettingsFiles {
    QString writeFirst;  // where the close writes; read when a file lies there
    QString other;       // written when the first cannot be; read when the first holds no file
};

// Beside the executable when a file can be written there, else in the user's configuration folder
// (a program installed for all users cannot write its own folder). Without a configuration
// folder there is only the file beside the executable; an installed program (Session::installed)
// has only the one in the user's configuration folder.
SettingsFiles SettingsFilesOf(const Session& session);

// The file the start-up reads: the first of the two that exists; empty when neither does. A run
// without the window names its own (Session::startUpSettings) and reads only that one.
QString SettingsFileToRead(const Session& session);

// The file that other parts of the program (the print corrections) read and write between the
// start-up and the close: the one the start-up reads, else the one the close would write first.
QString SettingsFileInUse(const Session& session);

// Start-up step "restore the settings": the paper kind and papers (with the paper selector's
// selection), the printer list and its entry, the fonts with the printer page's font, and the
// size fields. Any failure shows "ini error" and leaves the rest of the block undone.
void RestoreSettings(Session& session);

// Writes the settings at close. When neither place can be written the user is told; the values
// of the previous run stay.
void SaveSettings(Session& session);
