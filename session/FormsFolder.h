#pragma once

#include <QString>

// Where the program finds its paper list and forms, and keeps its files.
//
// Run from its own folder (the executable's folder holds DirList.txt), the program works as it
// always has: the list in the working folder, the forms and kept files beside the executable.
// Installed (its folder, such as /usr/bin, holds no list), it works in the user's data folder:
// the list there, the list's paths relative to it, SaveText and SavePict in it. On the first start
// of an installed program that folder receives a copy of the installed sample forms.

enum class FormsSource {
    ProgramFolder,  // the executable's folder holds DirList.txt
    UserFolder,     // the user's data folder holds DirList.txt (perhaps copied just now)
    None,           // neither, and nothing could be copied: the paper list check says so
};

struct FormsFolder {
    FormsSource source = FormsSource::None;
    QString folder;  // ProgramFolder or UserFolder: that folder, ending with a separator
    QString note;    // for the user, once: the sample forms were copied, or could not be
};

// The installed sample forms of an executable in <prefix>/bin: <prefix>/share/tobaro-rh/forms/,
// which holds DirList.txt and the files its lines name (without their "forms/" folder).
QString InstalledFormsFolder(const QString& programFolder);

// Decides as described above; every folder ends with a separator. When neither the executable's
// folder nor the user's holds a list and `installedForms` does, copies the sample forms first.
FormsFolder ChooseFormsFolder(const QString& programFolder, const QString& userFolder, const QString& installedForms);

// Copies the sample forms whole or not at all: the files into <userFolder>forms/, DirList.txt
// into <userFolder> last, both first gathered in a temporary folder there and then renamed. A
// forms folder the user already has is never touched. Returns the reason of a failure, or empty.
QString CopySampleForms(const QString& installedForms, const QString& userFolder);
