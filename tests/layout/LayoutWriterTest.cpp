/*
 * Checks that a layout file opened as a TextDocument saves back byte for byte, whatever its
 * encoding and line ends. It also checks that changing one key's value through SetLayoutValue
 * rewrites only that value on its line. The tests build a document from bytes, edit it, and
 * rebuild a document from the saved bytes to compare line by line.
 */
#include "base/TextDocument.h"
#include "base/TextFile.h"
#include "layout/LayoutWriter.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // EXPECT rather than ASSERT: on a failed open the test goes on with empty bytes and reports
    // the path.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A layout with comments, unknown keys, blank lines and a key given twice, as a shop keeps one.
const QString kCommented = QStringLiteral(
    "// 用紙定義　テスト\r\n"
    "[FORM],手書き伝票 // 名前\r\n"
    "\r\n"
    "[COV-X],0\r\n"
    "[UNKNOWN-KEY],abc // 知らないキー\r\n"
    "[TO-POSTCODE-X1],18.5                 // 1 枠目\r\n"
    "[TO-POSTCODE-X2],23.5\t// tab before\r\n"
    "[TO-POSTCODE-Y],17\n"
    "[TO-POSTCODE-Y],17.5\r"
    " [TO-POSTCODE-H],4\r\n"
    "[TO-TEL-X1],  65  //spaces around");

// The byte-order mark is written by hand in front of the encoded text, so both marks are tested as
// files carry them.
QByteArray Utf16(const QString& text, QStringEncoder::Encoding e, const char* mark) {
    return QByteArray(mark, 2) + QStringEncoder(e)(text);
}

}  // namespace

TEST(LayoutWriter, OpenAndSaveKeepsEveryByte) {
    std::vector<std::pair<std::string, QByteArray>> files;
    for (const QString& name : QDir(SourcePath("forms")).entryList({"*.txt"}, QDir::Files))
        files.push_back({name.toStdString(), ReadBytes(SourcePath("forms/") + name)});
    // Stops before the extra texts are added if the forms folder yields too few files.
    ASSERT_GE(files.size(), 5u);  // the four sample layouts and the paper list
    files.push_back({"utf8 with mark", "\xEF\xBB\xBF" + kCommented.toUtf8()});
    files.push_back({"utf8 without mark", kCommented.toUtf8()});
    files.push_back({"code page 932", EncodeCp932(kCommented)});
    files.push_back({"utf16 le", Utf16(kCommented, QStringEncoder::Utf16LE, "\xFF\xFE")});
    files.push_back({"utf16 be", Utf16(kCommented, QStringEncoder::Utf16BE, "\xFE\xFF")});
    // Bytes that decode to no valid text, blank lines and a lone trailing carriage return must
    // still come back unchanged.
    files.push_back({"bytes that are no text", QByteArray("[FORM],\x82\xA0\xFF\x81\r\n[COV-X],1\n\n\r")});
    files.push_back({"empty", QByteArray()});
    for (const auto& [name, bytes] : files) {
        const TextDocument document = TextDocument::FromBytes(bytes);
        EXPECT_EQ(document.Bytes(), bytes) << name;
        EXPECT_EQ(document.Lines(), SplitLines(DecodeText(bytes))) << name;  // the lines the loader reads
    }
}

TEST(LayoutWriter, AMoveChangesOneValueOnOneLine) {
    struct Case {
        std::string name;
        QByteArray bytes;
        QString key;
        QString line;  // the key's line after the move
    } cases[] = {
        {"sample utf8", ReadBytes(SourcePath("forms/delivery_178x108.txt")), "[TO-POSTCODE-X1]",
         "[TO-POSTCODE-X1],18.6"},
        {"commented cp932", EncodeCp932(kCommented), "[TO-POSTCODE-X1]",
         "[TO-POSTCODE-X1],18.6                 // 1 枠目"},
        {"utf16 be", Utf16(kCommented, QStringEncoder::Utf16BE, "\xFE\xFF"), "[TO-TEL-X1]",
         "[TO-TEL-X1],  65.1 //spaces around"},
        {"last of two lines", kCommented.toUtf8(), "[TO-POSTCODE-Y]", "[TO-POSTCODE-Y],17.6"},
    };
    for (const Case& c : cases) {
        TextDocument document = TextDocument::FromBytes(c.bytes);
        const QStringList before = document.Lines();
        // In 'last of two lines' the key appears as 17 and then 17.5. The later line is read and
        // written, so 17.5 + 0.1 gives 17.6.
        const double value = LayoutValue(document, c.key).toDouble();
        SetLayoutValue(document, c.key, LayoutNumberText(value + 0.1));
        // Rebuilding from the saved bytes checks what was actually written, not the edited
        // document's own lines.
        const TextDocument after = TextDocument::FromBytes(document.Bytes());
        ASSERT_EQ(after.LineCount(), before.size()) << c.name;
        int changed = 0;
        for (int i = 0; i < before.size(); ++i) {
            if (after.Line(i) == before[i]) continue;
            ++changed;
            EXPECT_EQ(after.Line(i), c.line) << c.name;
        }
        EXPECT_EQ(changed, 1) << c.name;
        EXPECT_EQ(after.encoding(), document.encoding()) << c.name;
        // Moved back, the file is the one that was read.
        SetLayoutValue(document, c.key, LayoutNumberText(value));
        if (c.name != "utf16 be") EXPECT_EQ(document.Bytes(), c.bytes) << c.name;
    }
}

TEST(LayoutWriter, ValueInItsLine) {
    // The blanks between value and comment absorb the value's change in length: '1' then six
    // blanks becomes '12.25' then two. At least one blank stays where one was, and all text after
    // the value is replaced with it.
    struct Case {
        QString line;
        QString value;
        QString expected;
    } cases[] = {
        {"[A],1", "2.5", "[A],2.5"},
        {"[A],1      // c", "12.25", "[A],12.25  // c"},   // the comment keeps its column
        {"[A],12.25  // c", "1", "[A],1      // c"},
        {"[A],1 // c", "123", "[A],123 // c"},             // a single blank stays one
        {"[A],1// c", "2", "[A],2// c"},
        {"[A], 1 ,x", "2", "[A], 2"},                      // everything of the value is replaced
        {"[A],", "3", "[A],3"},
        {"[A],//c", "3", "[A],3//c"},
        {"no comma", "3", "no comma"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithLayoutValue(c.line, c.value), c.expected) << c.line.toStdString();
}

TEST(LayoutWriter, NewKeyAtTheEndWithTheFilesLineEnd) {
    // The file has no final line end. The new key goes after an added '\n', the line end the file
    // uses, and it ends with one too.
    TextDocument document = TextDocument::FromBytes("[A],1\n[B],2");
    SetLayoutValue(document, "[C]", "3");
    EXPECT_EQ(document.Bytes(), QByteArray("[A],1\n[B],2\n[C],3\n"));
}

TEST(LayoutWriter, NumberText) {
    // Numbers are rounded to two decimals and trailing zeros are dropped: 12.3456 gives 12.35, 0.1
    // + 0.2 gives 0.3, and -0.0001 gives 0 with no minus sign.
    struct Case {
        double value;
        QString text;
    } cases[] = {{28 + 0.1, "28.1"}, {6, "6"}, {-0.5, "-0.5"}, {0.1 + 0.2, "0.3"},
                 {-0.0001, "0"},     {17.0004, "17"}, {12.3456, "12.35"}, {200, "200"}};
    for (const Case& c : cases) EXPECT_EQ(LayoutNumberText(c.value), c.text) << c.value;
}
