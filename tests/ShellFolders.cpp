#include "ShellFolders.h"

#include "base/TextFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

WorkingDirectory::WorkingDirectory(const QString& folder) : previous_(QDir::currentPath()) {
    QDir::setCurrent(folder);
}

WorkingDirectory::~WorkingDirectory() { QDir::setCurrent(previous_); }

void PutSampleForms(const QString& folder, const QByteArray& dirList) {
    const QDir source(SourcePath(QStringLiteral("forms")));
    QDir(folder).mkpath(QStringLiteral("forms"));
    for (const QString& name : source.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.txt")}, QDir::Files)) {
        if (name == QStringLiteral("DirList.txt")) continue;
        QFile::copy(source.filePath(name), folder + QStringLiteral("/forms/") + name);
    }
    QFile list(folder + QStringLiteral("/DirList.txt"));
    if (dirList.isEmpty()) {
        QFile::copy(source.filePath(QStringLiteral("DirList.txt")), list.fileName());
    } else if (list.open(QIODevice::WriteOnly)) {
        list.write(dirList);
    }
}

QByteArray Cp932(const QString& text) { return EncodeCp932(text); }
