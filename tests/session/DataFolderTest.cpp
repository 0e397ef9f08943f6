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
