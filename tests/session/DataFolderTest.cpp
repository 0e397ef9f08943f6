#include "session/DataFolder.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(DataFolder, BesideTheExecutableWhenItCanBeWrittenElseTheUsersFolder) {
    TestSession t;
    const QString app = t.Path("app") + u'/';
    const QString user = t.Path("user/Tobaro_RH") + u'/';
    ASSERT_TRUE(QDir().mkpath(app));
    EXPECT_EQ(WritableDataFolder(app, user), app);
    EXPECT_FALSE(QDir(user).exists());
    EXPECT_EQ(QDir(app).entryList(QDir::Files), QStringList());  // the probe leaves nothing

    // A folder where no file can be made (a plain file stands in its place, which fails even
    // for the administrator): the user's folder is made and used.
    t.WriteFile("blocked", "x");
    EXPECT_EQ(WritableDataFolder(t.Path("blocked") + u'/', user), user);
    EXPECT_TRUE(QDir(user).exists());
}

TEST(DataFolder, KeptFoldersFollowTheSession) {
    TestSession t;
    EXPECT_EQ(KeptFolder(t.session, "SaveText"), t.session.appFolder + "SaveText");
    t.session.dataFolder = "/home/user/.local/share/Tobaro_RH/";
    EXPECT_EQ(KeptFolder(t.session, "SavePict"), "/home/user/.local/share/Tobaro_RH/SavePict");
}

// The ledger stays where its rows are: a ledger in either folder is used there, whichever folder
// can be written now; only without one does the folder for new files decide.
TEST(DataFolder, TheLedgerStaysInTheFolderThatHoldsOne) {
    TestSession t;
    const QString app = t.Path("app") + u'/';
    const QString user = t.Path("user") + u'/';
    ASSERT_TRUE(QDir().mkpath(app));
    EXPECT_EQ(LedgerDataFolder(app, user), app);

    t.WriteFile("user/Ledger/ledger.sqlite", "rows");
    EXPECT_EQ(LedgerDataFolder(app, user), user);  // made there while the program's folder was read-only

    t.WriteFile("app/Ledger/ledger.sqlite", "rows");
    EXPECT_EQ(LedgerDataFolder(app, user), app);

    t.WriteFile("blocked", "x");
    EXPECT_EQ(LedgerDataFolder(t.Path("blocked") + u'/', user), user);
    EXPECT_EQ(LedgerDataFolder(t.Path("blocked") + u'/', t.Path("none") + u'/'), t.Path("none") + u'/');
}
