/*
 * Tests the text file helpers. DecodeText chooses UTF-8 or UTF-16 from a byte order mark and
 * otherwise reads code page 932. EncodeCp932 writes that code page, with ? for what it cannot
 * hold. SplitLines accepts CR, LF and CRLF, and ReadTextLines and WriteCp932Lines handle whole
 * files through these.
 */
#include "base/TextFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(TextFile, EncodingFollowsTheByteOrderMark) {
    const QString expected = QStringLiteral("領収書〜");
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF") + expected.toUtf8()), expected);

    // The loop builds both UTF-16 forms by hand, low byte first after FF FE and high byte first
    // after FE FF, so the decoder is checked against bytes it did not produce itself.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (QChar c : expected) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    EXPECT_EQ(DecodeText(le), expected);
    EXPECT_EQ(DecodeText(be), expected);
}

TEST(TextFile, WithoutMarkIsCodePage932) {
    // 領収書 in Shift_JIS, then the wave dash and minus of code page 932.
    const QByteArray sjis("\x97\xcc\x8e\xfb\x8f\x91\x81\x60\x81\x7c");
    EXPECT_EQ(DecodeText(sjis), QStringLiteral("領収書\uFF5E\uFF0D"));
    // A lone lead byte at the end does not lose what came before.
    EXPECT_EQ(DecodeText(QByteArray("AB\x97")), QStringLiteral("AB\uFFFD"));
}

TEST(TextFile, EncodeCp932RoundTripsAndReplacesWhatItCannotHold) {
    const QString text = QStringLiteral("有限会社 〇〇〇〇 ～－ ｶﾞ");
    EXPECT_EQ(DecodeText(EncodeCp932(text)), text);
    // é and the emoji, a surrogate pair, each become a single ?, so there is one replacement per
    // character and not one per UTF-16 unit.
    EXPECT_EQ(EncodeCp932(QStringLiteral("a\u00E9b\U0001F600c")), QByteArray("a?b?c"));
}

// The characters the code page lacks but writes as a look-alike, which is what comes back.
TEST(TextFile, LookAlikesTheCodePageWritesInstead) {
    const struct {
        char16_t written, readBack;
    } cases[] = {{u'\u301C', u'\uFF5E'}, {u'\u2212', u'\uFF0D'}, {u'\u2016', u'\u2225'},
                 {u'\u2014', u'\u2015'}, {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'},
                 {u'\u00AC', u'\uFFE2'}, {u'\u00A5', u'\\'},     {u'\u203E', u'~'}};
    // Each character is written through EncodeCp932 and read back; what comes back is the
    // look-alike and not the original, so these characters do not round-trip.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(EncodeCp932(QString(QChar(c.written)))), QString(QChar(c.readBack)))
            << std::hex << int(c.written);
}

TEST(TextFile, LineEndings) {
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral(""), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb\rc\nd"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("a\n\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\n\r"), {QStringLiteral("a"), QString()}},
    };
    // The table shows that a final line break adds no empty line, that a lone CR is a break of its
    // own, and that LF then CR makes two breaks, hence the trailing empty entry.
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextFile, ReadAndWriteFiles) {
    TestSession t;
    EXPECT_FALSE(ReadTextLines(t.Path("missing.txt")).exists);
    // A folder path reports exists as false, just as a missing file does.
    EXPECT_FALSE(ReadTextLines(t.dir.path()).exists);  // a folder is no file

    const QStringList lines{QStringLiteral("配送伝票"), QString(), QStringLiteral("〒123-4567")};
    ASSERT_TRUE(WriteCp932Lines(t.Path("doc.txt"), lines));
    QFile file(t.Path("doc.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The blank entry becomes an empty CRLF line, and the last line also ends in CRLF; the two
    // bytes before 123 are how this code page writes 〒.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n\x81\xa7" "123-4567\r\n"));
    TextFileLines read = ReadTextLines(t.Path("doc.txt"));
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.lines, lines);

    QString error;
    // A path under folders that do not exist makes the write fail with a message.
    EXPECT_FALSE(WriteCp932Lines(t.Path("no/such/folder/x.txt"), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}
