#include "editor/BoxFit.h"
#include "render/LineFinder.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(BoxFit, FirstAndLastCentreSetTheRow) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        double first, last;
        std::vector<double> expected;
    } cases[] = {
        {"even row", {10, 15, 20, 25}, 12, 27, {12, 17, 22, 27}},
        {"postcode with a hyphen gap keeps its proportions", {18.5, 23.5, 28.5, 36.5, 41.5, 46.5, 51.5}, 20, 53,
         {20, 25, 30, 38, 43, 48, 53}},
        {"boxes left at 0 stay out", {10, 15, 20, 25, 30, 35, 0}, 11, 36, {11, 16, 21, 26, 31, 36, 0}},
        {"a new layout gets an even pitch", {0, 0, 0}, 30, 40, {30, 35, 40}},
        {"positions out of order get an even pitch", {5, 3, 9}, 0, 10, {0, 5, 10}},
    };
    for (const Case& c : cases) {
        const std::vector<double> fitted = FitBoxes(c.xs, c.first, c.last);
        ASSERT_EQ(fitted.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(fitted[i], c.expected[i], 1e-9) << c.name << " box " << i + 1;
    }
    EXPECT_DOUBLE_EQ(BoxPitch(18.5, 51.5, 7), 5.5);
    EXPECT_EQ(BoxesInUse({1, 2, 0, 0}), 2);
}

namespace {

// A scan with lines at known places and a letter-sized blot that is no line.
QImage DrawnForm() {
    QImage scan(800, 600, QImage::Format_BGR888);
    scan.fill(Qt::white);
    QPainter p(&scan);
    p.fillRect(QRect(50, 100, 501, 1), Qt::black);    // a rule: row 100, dots 50..550
    p.fillRect(QRect(300, 200, 2, 201), Qt::black);   // a box edge two dots thick: columns 300, 301, rows 200..400
    p.fillRect(QRect(600, 300, 15, 15), QColor(40, 40, 40));  // a letter's stroke
    p.fillRect(QRect(50, 500, 400, 1), QColor(200, 200, 200));  // too light to be printed
    return scan;
}

}  // namespace

TEST(LineFinder, FindsTheDrawnLinesOnly) {
    const FoundLines lines = FindLines(DrawnForm());
    ASSERT_EQ(lines.horizontal.size(), 1u);
    EXPECT_EQ(lines.horizontal[0].at, 100);
    EXPECT_EQ(lines.horizontal[0].from, 50);
    EXPECT_EQ(lines.horizontal[0].to, 550);
    ASSERT_EQ(lines.vertical.size(), 2u);
    EXPECT_EQ(lines.vertical[0].at, 300);
    EXPECT_EQ(lines.vertical[1].at, 301);
    EXPECT_EQ(lines.vertical[0].from, 200);
    EXPECT_EQ(lines.vertical[0].to, 400);
}

TEST(LineFinder, SnapsAnEdgeWithinReach) {
    const FoundLines lines = FindLines(DrawnForm());
    struct Case {
        const char* name;
        QRect rect;
        QPoint moved;
        QPoint snapped;
    } cases[] = {
        {"left edge 3 dots from the box edge", QRect(290, 250, 40, 20), QPoint(13, 0), QPoint(11, 0)},
        {"right edge onto the box edge", QRect(250, 250, 48, 20), QPoint(0, 0), QPoint(2, 0)},
        {"top edge onto the rule", QRect(100, 80, 40, 18), QPoint(0, 4), QPoint(0, 2)},
        {"out of reach", QRect(100, 50, 40, 18), QPoint(0, 0), QPoint(0, 0)},
        {"beside no line", QRect(320, 150, 40, 20), QPoint(-17, 0), QPoint(-17, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToLines(c.rect, c.moved, lines), c.snapped) << c.name;
}
