#include "render/Primitives.h"

#include "base/AppError.h"
#include "render/RecordingSurface.h"
#include "render/Units.h"

#include <QLine>
#include <QRect>

#include <gtest/gtest.h>

namespace {

using Kind = RecordingSurface::Kind;
using Style = DrawingSurface::PenStyle;

struct PrimitivesTest : testing::Test {
    PrimitivesTest() {
        context.preview = &preview;
        context.printerPage = &page;
    }
    // A 180-dpi printer whose printable area starts 30 dots right of and 40 below the corner.
    void StartPrinting(double coverX = 2, double coverY = -1) {
        context.PrintingFlag = kPrinterPage;
        context.cover = {coverX, coverY};
        context.printer.logPixelsX = context.printer.logPixelsY = 180;
        context.printer.physicalOffsetX = 30;
        context.printer.physicalOffsetY = 40;
    }
    RecordingSurface preview;
    RecordingSurface page;
    RenderContext context;
};

TEST_F(PrimitivesTest, TextAtPutsTheCellCornerOnThePositionOfEitherTarget) {
    context.cover = {2, -1};  // never used on the preview
    DrawTextAt(context, QStringLiteral("領収書"), 10, 20, 5);
    EXPECT_EQ(preview.TextLog(), QStringList{"71,142 h=35 領収書"});
    EXPECT_EQ(preview.Texts()[0].color, QColor(Qt::black));

    StartPrinting();
    DrawTextAt(context, QStringLiteral("領収書"), 10, 20, 5);
    EXPECT_EQ(page.TextLog(), QStringList{"55,95 h=35 領収書"});
    EXPECT_EQ(preview.Texts().size(), 1u);
}

TEST_F(PrimitivesTest, TextRightAtEndsTheCellOnThePosition) {
    for (const QString text : {"1", "領収書", "\\154,900-"}) {
        preview.Clear();
        DrawTextRightAt(context, text, 120, 40, 10);
        ASSERT_EQ(preview.Texts().size(), 1u);
        const auto out = preview.Texts()[0];
        EXPECT_EQ(out.x + preview.TextWidth(text), MmToPreviewDots(120)) << text.toStdString();
        EXPECT_EQ(out.y + preview.TextHeight(text), MmToPreviewDots(40));
        EXPECT_EQ(out.cellHeight, MmToPreviewDots(10));
    }
    StartPrinting();
    DrawTextRightAt(context, QStringLiteral("AB"), 10, 20, 5);
    const auto out = page.Texts()[0];
    EXPECT_EQ(out.x + page.TextWidth(QStringLiteral("AB")), 55);
    EXPECT_EQ(out.y + page.TextHeight(QStringLiteral("AB")), 95);
}

TEST_F(PrimitivesTest, PrinterScalesTheHeightWithoutOffsets) {
    StartPrinting(5, 5);
    context.printer.logPixelsX = context.printer.logPixelsY = 360;
    DrawTextAt(context, QStringLiteral("A"), 10, 10, 10);
    EXPECT_EQ(page.Texts()[0].cellHeight, 142);
    EXPECT_EQ(page.Texts()[0].x, MmToPrinterDots(context.printer, 15) - 30);
}

TEST_F(PrimitivesTest, FramesOutlineTheTextAreaInBlueOnlyWhenSwitchedOn) {
    DrawTextAt(context, QStringLiteral("見本"), 10, 20, 5);
    EXPECT_TRUE(preview.Rectangles().empty());

    context.TextFramesFlag = 1;
    DrawTextAt(context, QStringLiteral("見本"), 10, 20, 5);
    DrawTextRightAt(context, QStringLiteral("見本"), 10, 20, 5);
    const auto frames = preview.Rectangles();
    ASSERT_EQ(frames.size(), 2u);
    const int w = preview.TextWidth(QStringLiteral("見本")), h = preview.TextHeight(QStringLiteral("見本"));
    EXPECT_EQ(QRect(QPoint(frames[0].x, frames[0].y), QPoint(frames[0].x2, frames[0].y2)),
              QRect(QPoint(71, 142), QPoint(71 + w, 142 + h)));
    EXPECT_EQ(QRect(QPoint(frames[1].x, frames[1].y), QPoint(frames[1].x2, frames[1].y2)),
              QRect(QPoint(71 - w, 142 - h), QPoint(71, 142)));
    EXPECT_EQ(frames[0].color, QColor(0, 0, 255));
    // The frame comes before the text, with a clear brush, and the text is still black.
    std::vector<Kind> order;
    for (const auto& c : preview.calls) order.push_back(c.kind);
    const std::vector<Kind> oneText = {Kind::FontColor, Kind::BrushClear, Kind::FontCellHeight,
                                       Kind::PenColor, Kind::Rectangle, Kind::TextOut};
    EXPECT_TRUE(std::equal(oneText.begin(), oneText.end(), order.end() - 6));
    EXPECT_EQ(preview.Texts().back().color, QColor(Qt::black));
}

TEST_F(PrimitivesTest, EmptyTextDrawsNoCharacters) {
    DrawTextAt(context, QString(), 10, 20, 5);
    DrawTextRightAt(context, QString(), 10, 20, 5);
    for (const auto& t : preview.Texts()) EXPECT_TRUE(t.text.isEmpty());
    EXPECT_EQ(preview.TextWidth(QString()), 0);
}

TEST_F(PrimitivesTest, LinePenWidthAndStyleFollowTheTable) {
    const struct { double pen, style; int width; Style drawn; } cases[] = {
        {3, 0, 3, Style::Solid},       {3, 2, 1, Style::Dot},        {3, 7, 1, Style::Solid},
        {3, -1, 3, Style::Solid},      {3, 0.5, 1, Style::Solid},    {2.9, 1, 1, Style::Dash},
        {4, 3, 1, Style::DashDot},     {4, 4, 1, Style::DashDotDot}, {4, 5, 1, Style::Clear},
        {2.9, 0, 2, Style::Solid},     {0, 0, 0, Style::Solid},
    };
    for (const auto& c : cases) {
        preview.Clear();
        DrawLine(context, c.pen, c.style, 10, 20, 30, 20);
        const auto lines = preview.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].penWidth, c.width) << c.pen << " " << c.style;
        EXPECT_EQ(lines[0].penStyle, c.drawn) << c.pen << " " << c.style;
        EXPECT_EQ(lines[0].color, QColor(Qt::black));
        EXPECT_EQ(QLine(lines[0].x, lines[0].y, lines[0].x2, lines[0].y2), QLine(71, 142, 213, 142));
    }
}

TEST_F(PrimitivesTest, LineEndsBothGetTheOffsetsOnThePrinter) {
    StartPrinting();
    DrawLine(context, 1, 0, 10, 20, 30, 40);
    const auto line = page.Lines().at(0);
    const int x2 = MmToPrinterDots(context.printer, 32) - 30, y2 = MmToPrinterDots(context.printer, 39) - 40;
    EXPECT_EQ(QLine(line.x, line.y, line.x2, line.y2), QLine(55, 95, x2, y2));
}

TEST_F(PrimitivesTest, RightEdgeIsMeasuredOnThePreviewWhateverTheTarget) {
    const QString text = QStringLiteral("有限会社 〇〇〇〇");
    const int edge = TextRightEdgeMm(context, text, 30, 10);
    EXPECT_EQ(edge, PreviewDotsToMm(MmToPreviewDots(30) + preview.TextWidth(text)));
    EXPECT_GT(edge, 30 + 50);
    EXPECT_EQ(preview.calls.back().kind, Kind::FontCellHeight);  // left so set, nothing drawn
    EXPECT_EQ(preview.calls.back().value, 71);

    StartPrinting();
    context.printer.logPixelsX = 600;
    EXPECT_EQ(TextRightEdgeMm(context, text, 30, 10), edge);
    EXPECT_TRUE(page.calls.empty());
}

TEST_F(PrimitivesTest, TestMarkGoesOnThePreviewEvenWhilePrinting) {
    StartPrinting();
    DrawTestMark(context);
    EXPECT_TRUE(page.calls.empty());
    const auto marks = preview.Of(Kind::RoundRect);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(QRect(QPoint(marks[0].x, marks[0].y), QPoint(marks[0].x2, marks[0].y2)), QRect(QPoint(100, 100), QPoint(400, 300)));
    EXPECT_EQ(marks[0].value, 20);
    EXPECT_EQ(marks[0].value2, 20);
    EXPECT_EQ(marks[0].penWidth, 6);
    EXPECT_EQ(marks[0].color, QColor(Qt::red));
    EXPECT_EQ(preview.TextLog(), QStringList{"100,100 h=200 見本"});
    EXPECT_EQ(preview.Texts()[0].color, QColor(Qt::red));
}

TEST_F(PrimitivesTest, NoSurfaceForTheTargetIsAFailureNotACrash) {
    StartPrinting();
    context.printerPage = nullptr;
    EXPECT_THROW(DrawTextAt(context, QStringLiteral("A"), 1, 1, 1), AppError);
    EXPECT_THROW(DrawLine(context, 1, 0, 1, 1, 2, 2), AppError);
}

}  // namespace
