/*
 * Tests IniFile reading, lookup and rewriting on files made in a TestSession's folder. Reading
 * accepts section and key names in any case, a missing file and code page 932 content. Writing
 * keeps unknown lines where they stand, puts out UTF-8 with a byte order mark and CRLF endings,
 * and reports a failure with a message.
 */
#include "base/IniFile.h"

#include "ShellFolders.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file shows as a mismatch in
// the comparison.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(IniFile, NamesMatchWithoutRegardToCase) {
    TestSession t;
    // The value has a trailing blank and the key is in mixed case; the checks below show that
    // values are trimmed and that the comment line is never taken as a key.
    t.WriteFile("a.ini", "; comment\r\n[setting]\r\nR_Font = IPAexMincho \r\nATENA-FontSize=6.5\r\n");
    const std::optional<IniFile> ini = IniFile::Read(t.Path("a.ini"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Value("Setting", "R_FONT"), "IPAexMincho");
    EXPECT_EQ(ini->Value("SETTING", "atena-fontsize"), "6.5");
    EXPECT_EQ(ini->Value("Setting", "D_FONT", "メイリオ"), "メイリオ");
    EXPECT_EQ(ini->Value("Other", "R_Font", "x"), "x");
    EXPECT_TRUE(ini->Contains("Setting", "r_font"));
    EXPECT_FALSE(ini->Contains("Setting", "; comment"));
}

TEST(IniFile, MissingFileReadsAsEmptyAndWritingCreatesIt) {
    TestSession t;
    // Reading a path that does not exist still gives an IniFile, an empty one, which can be filled
    // and written out.
    std::optional<IniFile> ini = IniFile::Read(t.Path("none.ini"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Value("Setting", "FormType", "用紙タイプなし"), "用紙タイプなし");
    ini->SetValue("Setting", "FormType", "領収書");
    ini->SetValue("Setting", "R_Font", "ＭＳ 明朝");
    ASSERT_TRUE(ini->Write(t.Path("none.ini")));
    // Keys appear in the order they were set, under one section header, and each line ends in
    // CRLF.
    EXPECT_EQ(ReadBytes(t.Path("none.ini")), QByteArray("\xEF\xBB\xBF[Setting]\r\nFormType=領収書\r\nR_Font=ＭＳ 明朝\r\n"));
}

TEST(IniFile, RewritingKeepsWhatItDoesNotKnow) {
    TestSession t;
    t.WriteFile("a.ini", "[Setting]\r\nR_FONT=old\r\nExtra=1\r\n\r\n[Other]\r\nk=v\r\n");
    std::optional<IniFile> ini = IniFile::Read(t.Path("a.ini"));
    ASSERT_TRUE(ini);
    ini->SetValue("Setting", "R_Font", "new");       // replaced where it stands, in the new spelling
    ini->SetValue("Setting", "D_Font", "added");     // at the end of its section
    ini->SetValue("Printer", "X", "1");              // a new section at the end
    EXPECT_EQ(ini->Lines(), (QStringList{"[Setting]", "R_Font=new", "Extra=1", "D_Font=added", "", "[Other]", "k=v",
                                         "[Printer]", "X=1"}));
    ASSERT_TRUE(ini->Write(t.Path("a.ini")));
    const std::optional<IniFile> again = IniFile::Read(t.Path("a.ini"));
    ASSERT_TRUE(again);
    // Reading back what was written gives the same lines, so the blank line between the sections
    // survives the round trip.
    EXPECT_EQ(again->Lines(), ini->Lines());
}

TEST(IniFile, FileInCodePage932StillLoads) {
    TestSession t;
    // The file is written through Cp932 with no byte order mark, so Read must fall back to that
    // code page to find the value.
    t.WriteFile("a.ini", Cp932("[Setting]\r\nR_FormName=領収書Ｂ６\r\n"));
    const std::optional<IniFile> ini = IniFile::Read(t.Path("a.ini"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Value("Setting", "R_FormName"), "領収書Ｂ６");
}

TEST(IniFile, FailedWriteSaysWhyAndLeavesTheOldFile) {
    TestSession t;
    // a.ini does not exist, so this is an empty IniFile; the dereference relies on Read giving a
    // value for a missing file, as tested above.
    IniFile ini = *IniFile::Read(t.Path("a.ini"));
    ini.SetValue("Setting", "k", "v");
    QString error;
    // The parent folder does not exist, so the write fails and fills in the error text.
    EXPECT_FALSE(ini.Write(t.Path("missing/a.ini"), &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder standing where the file should be: the write fails and the folder stays.
    t.WriteFile("dir.ini/keep", "x");
    EXPECT_FALSE(ini.Write(t.Path("dir.ini"), &error));
    // The file inside the folder is unchanged, showing that a failed Write removes nothing at the
    // target path.
    EXPECT_EQ(ReadBytes(t.Path("dir.ini/keep")), "x");
}
