#include "session/FormsFolder.h"

#include "TestSupport.h"
#include "layout/PaperList.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// An installed forms folder as the package lays it out: DirList.txt beside the scans and layouts.
QString InstallSampleForms(const TestSession& t) {
    const QString installed = t.Path("usr/share/tobaro-rh/forms") + u'/';
    QDir().mkpath(installed);
    const QDir source(SourcePath("forms"));
    for (const QString& name : source.entryList({"*.jpg", "*.txt"}, QDir::Files))
        EXPECT_TRUE(QFile::copy(source.filePath(name), installed + name)) << name.toStdString();
    return installed;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(FormsFolder, InstalledFormsLieBesideTheProgramsFolder) {
    EXPECT_EQ(InstalledFormsFolder("/usr/bin/"), "/usr/share/tobaro-rh/forms/");
    EXPECT_EQ(InstalledFormsFolder("/tmp/stage/usr/bin/"), "/tmp/stage/usr/share/tobaro-rh/forms/");
}

TEST(FormsFolder, ProgramFolderThenUserFolderThenACopyOfTheInstalledForms) {
    const struct {
        const char* what;
        bool listBesideProgram;
        bool listInUserFolder;
        bool formsInstalled;
        FormsSource source;
        bool copied;
    } cases[] = {
        {"run from its own folder", true, true, true, FormsSource::ProgramFolder, false},
        {"installed, started before", false, true, true, FormsSource::UserFolder, false},
        {"installed, first start", false, false, true, FormsSource::UserFolder, true},
        {"nothing anywhere", false, false, false, FormsSource::None, false},
    };
    for (const auto& c : cases) {
        TestSession t;
        const QString program = t.Path("bin") + u'/';
        const QString user = t.Path("home/.local/share/Tobaro_RH") + u'/';
        QDir().mkpath(program);
        if (c.listBesideProgram) t.WriteFile("bin/DirList.txt", "mine\r\n");
        if (c.listInUserFolder) t.WriteFile("home/.local/share/Tobaro_RH/DirList.txt", "mine\r\n");
        const QString installed = c.formsInstalled ? InstallSampleForms(t) : t.Path("none") + u'/';

        const FormsFolder chosen = ChooseFormsFolder(program, user, installed);
        EXPECT_EQ(chosen.source, c.source) << c.what;
        const QString expectedFolder = c.source == FormsSource::ProgramFolder ? program
                                       : c.source == FormsSource::UserFolder  ? user
                                                                              : QString();
        EXPECT_EQ(chosen.folder, expectedFolder) << c.what;
        if (!c.copied) {
            EXPECT_EQ(chosen.note, QString()) << c.what;
            EXPECT_FALSE(QFileInfo::exists(user + "forms")) << c.what;
            continue;
        }
        // The note names the folder; the copied list finds every copied form.
        EXPECT_TRUE(chosen.note.contains(QDir::toNativeSeparators(user))) << chosen.note.toStdString();
        EXPECT_EQ(Entries(user), QStringList({"DirList.txt", "forms"}));
        const PaperListLoad load = ReadPaperList(user + kPaperListFile, user);
        EXPECT_EQ(load.report, QString());
        EXPECT_EQ(load.papers.size(), 4);
        // Said once: the next start finds the copy and copies nothing.
        t.WriteFile("home/.local/share/Tobaro_RH/forms/mine.txt", "kept");
        const FormsFolder again = ChooseFormsFolder(program, user, installed);
        EXPECT_EQ(again.source, FormsSource::UserFolder);
        EXPECT_EQ(again.note, QString());
        EXPECT_TRUE(QFileInfo::exists(user + "forms/mine.txt"));
    }
}

TEST(FormsFolder, ACopyThatCannotBeMadeLeavesNothingHalfDone) {
    const struct {
        const char* what;
        const char* existing;  // a file already in the user's place
        const char* reason;    // part of the note
    } cases[] = {
        {"a forms folder of the user's own", "home/Tobaro_RH/forms/own.txt", "がすでにあります"},
        {"a file where the data folder would be", "home/Tobaro_RH", "フォルダを作成できません"},
    };
    for (const auto& c : cases) {
        TestSession t;
        const QString installed = InstallSampleForms(t);
        t.WriteFile(c.existing, "kept");
        const QString user = t.Path("home/Tobaro_RH") + u'/';

        const FormsFolder chosen = ChooseFormsFolder(t.Path("bin") + u'/', user, installed);
        EXPECT_EQ(chosen.source, FormsSource::None) << c.what;
        EXPECT_TRUE(chosen.note.startsWith(QStringLiteral("用紙の見本を "))) << chosen.note.toStdString();
        EXPECT_TRUE(chosen.note.contains(QString::fromUtf8(c.reason))) << chosen.note.toStdString();
        // What the user had is as it was, and no staging folder is left behind.
        QFile kept(t.Path(c.existing));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(kept.readAll(), "kept");
        if (QFileInfo(user).isDir()) EXPECT_EQ(Entries(user), QStringList({"forms"})) << c.what;
    }
}
