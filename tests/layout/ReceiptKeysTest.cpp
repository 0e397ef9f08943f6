/*
 * Checks how receipt layout keys fill a ReceiptElement: the table of fixed number keys, the
 * numbered free-text and free-line groups sized by the [TEXT] and [LINE] counts, the cover
 * offsets, and that refused lines leave all state as it was. ApplyLines plays the loader. It
 * splits each line and hands key and value to ApplyReceiptKey, with state carried from line to
 * line.
 */
#include "layout/ReceiptKeys.h"

#include "LayoutKeysTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Holds the state one load threads through its lines, plus the problem texts those lines returned.
struct Applied {
    ReceiptElement element;
    LayoutCounters counters;
    CoverOffsets cover;
    QStringList problems;
};

// Applies the lines of a layout text in order, as a load does, collecting problems.
Applied ApplyLines(const QStringList& lines, Applied start = {}) {
    // start is taken by value, so one prepared state can seed each case unchanged.
    for (const QString& line : lines) {
        const LayoutLine split = SplitLayoutLine(line);
        if (auto problem = ApplyReceiptKey(start.element, start.counters, start.cover, split.key, split.value))
            start.problems << *problem;
    }
    return start;
}

}  // namespace

TEST(ReceiptKeys, TableCoversEveryScalarField) {
    ExpectTableCoversRecord(ReceiptNumberKeys(),
                            sizeof(QString) + 9 * sizeof(QVector<double>) + sizeof(QStringList));
    for (const char* key : {"[ATENA-X1]", "[GTAXRATE-V]", "[VENDOR-HN]", "[DATE-DATE-Y]", "[INVOICENO-Y]",
                            "[TEXT]", "[LINE]", "[COV-X]"})
        EXPECT_NE(ReceiptNumberKeys().Find(key), nullptr) << key;
    // Text keys and the unnumbered group keys are not number keys; group entries are given with an
    // index, as in [TEXT_1-H].
    for (const char* key : {"[FORM]", "[TEXT-H]", "[TEXT-STR]", "[LINE-X1]"})
        EXPECT_EQ(ReceiptNumberKeys().Find(key), nullptr) << key;
}

TEST(ReceiptKeys, EachKeySetsExactlyItsField) {
    ExpectEachKeySetsExactlyItsField(ReceiptNumberKeys(), [](ReceiptElement& e, CoverOffsets& cover,
                                                             const QString& key, const QString& value) {
        // Fresh counters for each key, so a count key such as [TEXT] starts from nothing each
        // time.
        LayoutCounters counters;
        return ApplyReceiptKey(e, counters, cover, key, value);
    });
}

TEST(ReceiptKeys, SyntaxAroundKeys) {
    // None of these lines is a problem. Comment lines, lines without a comma, keys in another case
    // or with blanks around them, and unknown keys are skipped silently, and the value is taken
    // after the comment is cut and blanks are trimmed.
    const Applied a = ApplyLines({
        "// comment line",
        "",
        "no comma",
        "[ATENA-H],8.5//no blank before the comment",
        QStringLiteral("[MONEY-X],\u3000 12.25 \u3000"),
        "[FORM],KOKUYO, 2 枚 // note",
        "[atena-x1],5",    // another case
        " [ATENA-X2],5",   // blank before the key
        "[ATENA-Y] ,5",    // blank before the comma
        "[MONEY-Y],1",
        "[MONEY-Y],2",     // given twice: the later wins
        "[UNKNOWN],x",
    });
    EXPECT_TRUE(a.problems.isEmpty()) << a.problems.join('|').toStdString();
    EXPECT_EQ(a.element.ATENA_H, 8.5);
    EXPECT_EQ(a.element.MONEY_X, 12.25);
    EXPECT_EQ(a.element.FORM, "KOKUYO, 2 枚");
    EXPECT_EQ(a.element.ATENA_X1, 0);
    EXPECT_EQ(a.element.ATENA_X2, 0);
    EXPECT_EQ(a.element.ATENA_Y, 0);
    EXPECT_EQ(a.element.MONEY_Y, 2);
}

TEST(ReceiptKeys, FreeTextGroup) {
    // Group entries count from 1 and are taken only up to the current count. [TEXT],2.9 gives a
    // count of 2 and two-entry arrays, so the earlier [TEXT_1-H],9 and the later [TEXT_3-STR] are
    // dropped.
    const Applied a = ApplyLines({
        "[TEXT_1-H],9",           // before the count: ignored
        "[TEXT],2.9",
        "[TEXT_1-H],3.5",
        "[TEXT_1-X],10",
        "[TEXT_1-Y],20",
        "[TEXT_1-STR],様, 御中",  // text, commas kept
        "[TEXT_2-STR],second",
        "[TEXT_3-STR],third",     // above the count: ignored
        "[TEXT_02-X],7",          // leading zero: never matches
        "[TEXT_2-Z],7",           // unknown ending
        "[TEXT_-X],7",
    });
    EXPECT_TRUE(a.problems.isEmpty());
    EXPECT_EQ(a.element.TEXT, 2.9);
    EXPECT_EQ(a.counters.LayoutTextCount, 2);
    EXPECT_EQ(a.element.TEXT_H, (QVector<double>{3.5, 0}));
    EXPECT_EQ(a.element.TEXT_X, (QVector<double>{10, 0}));
    EXPECT_EQ(a.element.TEXT_Y, (QVector<double>{20, 0}));
    EXPECT_EQ(a.element.TEXT_STR, (QStringList{"様, 御中", "second"}));
    EXPECT_EQ(a.counters.LayoutLineCount, 0);
}

TEST(ReceiptKeys, FreeLineGroupAndCountGivenAgain) {
    // Changing the count resizes the line arrays. Going from 3 to 1 keeps entry 1 and drops the X1
    // of 9 given to entry 3, and growing to 2 adds entries of 0.
    const Applied a = ApplyLines({
        "[LINE],3",
        "[LINE_1-PEN],2", "[LINE_1-STYLE],1", "[LINE_1-X1],1.5", "[LINE_1-Y1],2.5", "[LINE_1-X2],3.5",
        "[LINE_1-Y2],4.5",
        "[LINE_3-X1],9",
        "[LINE],1",               // shrinks: entry 1 stays
        "[LINE_3-X1],8",          // now above the count
        "[LINE],2",               // grows again: new entries are 0
        "[LINE_2-Y2],6",
    });
    EXPECT_TRUE(a.problems.isEmpty());
    EXPECT_EQ(a.counters.LayoutLineCount, 2);
    EXPECT_EQ(a.element.LINE, 2);
    EXPECT_EQ(a.element.LINE_PEN, (QVector<double>{2, 0}));
    EXPECT_EQ(a.element.LINE_STYLE, (QVector<double>{1, 0}));
    EXPECT_EQ(a.element.LINE_X1, (QVector<double>{1.5, 0}));
    EXPECT_EQ(a.element.LINE_Y1, (QVector<double>{2.5, 0}));
    EXPECT_EQ(a.element.LINE_X2, (QVector<double>{3.5, 0}));
    EXPECT_EQ(a.element.LINE_Y2, (QVector<double>{4.5, 6}));
    EXPECT_TRUE(a.element.TEXT_STR.isEmpty());
}

TEST(ReceiptKeys, LinesThatCannotBeTakenChangeNothing) {
    Applied start;
    start.element.TEXT = 1;
    start.element.TEXT_H = {4};
    start.element.TEXT_STR = {"a"};
    start.counters.LayoutTextCount = 1;
    start.element.MONEY_X = 5;
    start.cover = {1, 2};
    // Each case starts from the same state, must leave it untouched, and returns one message: not
    // a number, a negative count, a count over 10000, or a position beyond 100000 either way.
    struct Case {
        QString line;
        QString problem;
    } cases[] = {
        {"[MONEY-X],12,5", "'12,5' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）"},
        {"[MONEY-X],", "'' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）"},
        {"[MONEY-X],// only a comment", "'' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）"},
        {"[COV-X],abc", "'abc' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）"},
        {"[TEXT_1-H],x", "'x' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）"},
        {"[TEXT],-1", "範囲チェックエラー"},
        {"[LINE],-2.5", "範囲チェックエラー"},
        {"[TEXT],1e12", "[TEXT] の値 '1e12' が上限 10000 を超えています"},
        {"[LINE],10001", "[LINE] の値 '10001' が上限 10000 を超えています"},
        {"[MONEY-X],-1e6", "位置または大きさの値 '-1e6' が範囲を超えています"},
        {"[TEXT_1-H],100000.5", "位置または大きさの値 '100000.5' が範囲を超えています"},
    };
    for (const Case& c : cases) {
        const Applied a = ApplyLines({c.line}, start);
        EXPECT_EQ(a.problems, QStringList{c.problem}) << c.line.toStdString();
        EXPECT_EQ(a.element.MONEY_X, 5);
        EXPECT_EQ(a.element.TEXT, 1);
        EXPECT_EQ(a.element.TEXT_H, QVector<double>{4});
        EXPECT_EQ(a.element.LINE, 0);
        EXPECT_EQ(a.counters.LayoutTextCount, 1);
        EXPECT_EQ(a.counters.LayoutLineCount, 0);
        EXPECT_EQ(a.cover.x, 1);
    }
}

TEST(ReceiptKeys, CountsAtTheEdges) {
    // -0.5 is taken as a count of 0, while 10000 lines and -100000 are limits that are still
    // accepted.
    const Applied a = ApplyLines({"[TEXT],-0.5", "[LINE],10000", "[MONEY-X],-100000"});
    EXPECT_TRUE(a.problems.isEmpty());
    EXPECT_EQ(a.element.MONEY_X, -100000);  // the farthest a value may lie
    EXPECT_EQ(a.counters.LayoutTextCount, 0);  // truncated toward zero, not negative
    EXPECT_EQ(a.element.TEXT, -0.5);
    EXPECT_EQ(a.counters.LayoutLineCount, 10000);
    // The arrays follow the count: LINE_Y2 now has 10000 entries.
    EXPECT_EQ(a.element.LINE_Y2.size(), 10000);
}

TEST(ReceiptKeys, CoverOffsets) {
    // The cover keys set both the element's fields and the shared offsets.
    const Applied a = ApplyLines({"[COV-X],3", "[COV-Y],-0.5"});
    EXPECT_EQ(a.cover.x, 3);
    EXPECT_EQ(a.cover.y, -0.5);
    EXPECT_EQ(a.element.COV_X, 3);
    EXPECT_EQ(a.element.COV_Y, -0.5);
}
