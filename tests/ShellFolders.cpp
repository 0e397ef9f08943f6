#include "ShellFolders.h"

#include "base/TextFile.h"
#include "ledger/SqlLedger.h"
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

void PutQuietSettings(const QString& folder) {
    QFile ini(folder + QLatin1Char('/') + ApplicationTitle() + QStringLiteral(".ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("\uFEFF[Setting]\r\nR_FormName=領収書（146×103）\r\nD_FormName=配送伝票（178×108）\r\n"
                                 "R_Font=IPAMincho\r\nD_Font=IPAMincho\r\n")
                      .toUtf8());
    PutLedger(folder);
}

void PutLedger(const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("Ledger"));
    SqlLedger::OpenFile(folder + QStringLiteral("/Ledger/ledger.sqlite"));
}

QByteArray Cp932(const QString& text) { return EncodeCp932(text); }
