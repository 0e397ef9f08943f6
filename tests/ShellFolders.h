#pragma once

#include <QByteArray>
#include <QString>

// Makes a folder the working directory while it lives (the paper list is read from there).
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& folder);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString previous_;
};

// Copies the sample forms into `folder`/forms and, unless `dirList` is given, their paper list
// into `folder`; `dirList` is written as it stands (code page 932 bytes, for example).
void PutSampleForms(const QString& folder, const QByteArray& dirList = {});

// A settings file and an empty issue ledger of a last run on the first sample papers with
// installed fonts, so that a start over the sample forms has nothing to say.
void PutQuietSettings(const QString& folder);

// An empty issue ledger in `folder`/Ledger, as a last run leaves it: a start then has no new
// ledger to announce.
void PutLedger(const QString& folder);

// Text in code page 932, as a paper list written by a Japanese editor.
QByteArray Cp932(const QString& text);
