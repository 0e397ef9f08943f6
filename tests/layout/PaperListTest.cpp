/*
 * Checks how the paper list is read: splitting a comma line into fields, the start-up check that
 * refuses a missing or incomplete list, the loader that keeps good lines and reports bad ones in
 * line and field order, and the dialog that shows that report. Dialogs are captured by
 * RecordingDialogs, and files live in a TestSession folder the fixture fills.
 */
#include "layout/PaperList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(SplitCommaText, Fields) {
    // An unquoted blank ends a field as a comma does. Quotes keep blanks and read a doubled quote
    // as one, and a quote never closed runs to the line's end. A final comma gives an empty last
    // field unless only blanks follow it.
    struct Case {
        QString line;
        QStringList fields;
    } cases[] = {
        {"a,b,c,d", {"a", "b", "c", "d"}},
        {"  a , b ,c", {"a", "b", "c"}},                       // blanks around commas dropped
        {"a b,c", {"a", "b", "c"}},                            // an unquoted blank ends the field
        {"\"a b\",c", {"a b", "c"}},                           // quotes keep it
        {QStringLiteral("用紙\u3000A,領収書"), {QStringLiteral("用紙\u3000A"), QStringLiteral("領収書")}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},                                     // comma at the very end: empty last field
        {"a,  ", {"a"}},                                       // comma followed only by blanks: none
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"open,quote", {"open,quote"}},                      // no closing quote: rest of line
        {"\"a\"b,c", {"a", "b", "c"}},                         // text after a closing quote: new field
        {"\t\x01 a", {"a"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommaText(c.line), c.fields) << c.line.toStdString();
}

namespace {

struct PaperListFixture : ::testing::Test {
    TestSession t;
    void SetUp() override {
        t.WriteFile("forms/r.jpg", "x");
        t.WriteFile("forms/r.txt", "x");
        t.WriteFile("forms/d.jpg", "x");
        t.WriteFile("forms/d.txt", "x");
        // dir.txt is a folder, so a list naming it as a file finds none there.
        t.WriteFile("forms/dir.txt/keep", "x");  // a folder named like a file
    }
    // Writes the list under the fixed name DirList.txt and returns its path.
    QString List(const QByteArray& bytes) {
        t.WriteFile("DirList.txt", bytes);
        return t.Path("DirList.txt");
    }
};

}  // namespace

TEST_F(PaperListFixture, CheckPaperListMessages) {
    struct Case {
        QByteArray content;
        QString number;
    } cases[] = {
        {"", "0"},
        {"R,\xe9\xa0\x98\xe5\x8f\x8e\xe6\x9b\xb8,forms/r.jpg,forms/r.txt\r\n", "1"},
        {"\xEF\xBB\xBF" "D,\xe9\x85\x8d\xe9\x80\x81\xe4\xbc\x9d\xe7\xa5\xa8,x,y", "2"},
    };
    for (const Case& c : cases) {
        RecordingDialogs dialogs;
        // Only the second case gets the UTF-8 mark added; the third carries its own, and the empty
        // list has none.
        const QByteArray content = c.content.startsWith("R,") ? "\xEF\xBB\xBF" + c.content : c.content;
        EXPECT_FALSE(CheckPaperList(dialogs, List(content)));
        // The failed check shows three texts: the missing-data message, a number that differs per
        // list, and the closing notice.
        EXPECT_EQ(dialogs.Texts(),
                  (QStringList{QStringLiteral("用紙リストファイル(DirList.txt)に「領収書」または「配送伝票」のデータがありません"),
                               c.number, QStringLiteral("アプリケーションを終了します")}));
        EXPECT_EQ(dialogs.messages[0].caption, ApplicationTitle());
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
    }
}

TEST_F(PaperListFixture, CheckPaperListMissingFileAndShortLines) {
    RecordingDialogs dialogs;
    EXPECT_FALSE(CheckPaperList(dialogs, t.Path("nothing.txt")));
    EXPECT_EQ(dialogs.Texts(), (QStringList{QStringLiteral("用紙リストファイル(DirList.txt)がありません"),
                                            QStringLiteral("アプリケーションを終了します")}));

    RecordingDialogs ok;
    // A list naming both kinds passes and shows nothing, even with an empty line and a comma-only
    // line before them.
    const QString list = QStringLiteral("\n,\nA,領収書\nB,配送伝票\n");
    EXPECT_TRUE(CheckPaperList(ok, List("\xEF\xBB\xBF" + list.toUtf8())));
    EXPECT_TRUE(ok.messages.empty());
}

TEST_F(PaperListFixture, ReadPaperListReportsBadLinesInOrder) {
    const QString list = QStringLiteral(
        "領収書A,領収書,forms/r.jpg,forms/r.txt,extra\r\n"
        "\r\n"
        "有限 会社,領収書,forms/r.jpg,forms/r.txt\r\n"
        ",配送伝票,forms/d.jpg,forms/d.txt\r\n"
        "\"配送 B\",配送伝票,forms/d.jpg,forms/d.txt\r\n"
        "C,配送伝票,forms/dir.txt,/abs/forms/d.txt\r\n");
    // Relative paths in the list are checked against this base folder, while layoutPath keeps the
    // text as written.
    PaperListLoad load = ReadPaperList(List("\xEF\xBB\xBF" + list.toUtf8()), t.dir.path() + "/");
    ASSERT_EQ(load.papers.size(), 2);
    EXPECT_EQ(load.papers[0].displayName, QStringLiteral("領収書A"));
    EXPECT_EQ(load.papers[0].layoutPath, QStringLiteral("forms/r.txt"));
    EXPECT_EQ(load.papers[1].displayName, QStringLiteral("配送 B"));
    EXPECT_EQ(load.papers[1].kind, PaperKind::Delivery);

    const QString p = QStringLiteral("用紙リストファイル(DirList.txt) の [");
    const QString name = QStringLiteral("行目:1項目] に 「表示用紙名」 がありません\r\n");
    const QString kind = QStringLiteral("行目:2項目] の「用紙タイプ（\"領収書\" または \"配送伝票\"）」 が正しくありません\r\n");
    const QString image = QStringLiteral("行目:3項目] の「用紙画像ファイル名パス」 が存在しません\r\n");
    const QString layout = QStringLiteral("行目:4項目] の「用紙定義ファイル名パス」 が存在しません\r\n");
    EXPECT_EQ(load.report.toStdString(), QString(p + "2" + name + p + "2" + kind + p + "2" + image + p + "2" + layout +
                               p + "3" + kind + p + "3" + image +  // fields shifted by the blank: field 4 is r.jpg
                               p + "4" + name +                                      //
                               p + "6" + image + p + "6" + layout).toStdString());

    RecordingDialogs dialogs;
    ShowPaperListReport(dialogs, load.report);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The whole report is shown in one error dialog, after a heading.
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー (用紙リストファイルの読込)"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("[ エラー処理 ] 用紙リストファイル(DirList.txt) のエラー行の読込を回避します\r\n\r\n--- エラー内容 ---\r\n") + p + "2"));
}

TEST(PaperList, IndexOfExact) {
    // A partial match gives -1, and 'a' is told from 'A'.
    const QStringList kinds{QStringLiteral("領収書"), QStringLiteral("領収書"), QStringLiteral("配送伝票")};
    EXPECT_EQ(IndexOfExact(QStringLiteral("配送伝票"), kinds), 2);
    EXPECT_EQ(IndexOfExact(QStringLiteral("配送"), kinds), -1);
    EXPECT_EQ(IndexOfExact("a", {"A", "a"}), 1);
}

TEST(Dialogs, FailureTextAppendsFullStopAboveU002E) {
    // A full stop is added only when the last character's code is above U+002E. '/' (U+002F) gets
    // one, '-' and '.' itself do not, and empty text stays empty.
    EXPECT_EQ(FailureText(QStringLiteral("範囲チェックエラー")), QStringLiteral("範囲チェックエラー."));
    EXPECT_EQ(FailureText("done."), "done.");
    EXPECT_EQ(FailureText("a-"), "a-");  // U+002D is below the full stop
    EXPECT_EQ(FailureText("a/"), "a/.");
    EXPECT_EQ(FailureText(""), "");
}
