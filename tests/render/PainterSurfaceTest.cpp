/*
 * Draws with PainterSurface on a white BGR888 image through a QPainter and checks the resulting
 * pixels. Canvas sets up that image, the painter and a RenderContext whose preview is the surface,
 * and Finished must end the painter before the image is compared. The cases check that text ink
 * stays in its measured cell, that frames and Rectangle outlines match QPainter's own one-dot
 * outlines, that pen width and style show in the pixels of a line, and that a surface without a
 * painter still measures text.
 */
#include "render/PainterSurface.h"

#include "render/Primitives.h"
#include "render/Units.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Bounding box of every pixel that is not white.
QRect Ink(const QImage& image) {
    // A null QRect united with a dot becomes that dot, so an all-white image gives an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

// A white 400 x 300 preview image with the surface drawing on it.
struct Canvas {
    // The fill comes before begin so the painter opens on a white image; image is declared first,
    // so it exists when painter begins on it.
    Canvas() : image(400, 300, QImage::Format_BGR888) {
        image.fill(Qt::white);
        painter.begin(&image);
        surface.SetPainter(&painter);
        surface.SetFontFace(QStringLiteral("IPAGothic"));
        context.preview = &surface;
    }
    // Ends the painter so all drawing is in the image before it is returned.
    QImage Finished() {
        painter.end();
        return image;
    }
    QImage image;
    QPainter painter;
    PainterSurface surface;
    RenderContext context;
};

TEST(PainterSurfaceTest, TextInkStaysInsideTheMeasuredCell) {
    Canvas c;
    c.surface.SetBrushClear();
    c.surface.SetFontCellHeight(71);
    const QString text = QStringLiteral("領収書Ag");
    // The cell is TextWidth by TextHeight at the draw point; ink must fit in it yet fill most of
    // it, so a cell measured too large fails as well as one too small.
    const QRect cell(40, 50, c.surface.TextWidth(text), c.surface.TextHeight(text));
    c.surface.TextOut(cell.x(), cell.y(), text);
    const QRect ink = Ink(c.Finished());
    EXPECT_TRUE(cell.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_GT(ink.height(), cell.height() * 3 / 4);
    EXPECT_GT(ink.width(), cell.width() * 9 / 10);
}

TEST(PainterSurfaceTest, FrameOutlinesExactlyTheTextArea) {
    Canvas c;
    // With the frames flag set, DrawTextAt outlines the text cell in blue, and the ink box must
    // equal that cell, so neither text nor frame reaches past it.
    c.context.TextFramesFlag = 1;
    DrawTextAt(c.context, QStringLiteral("見本"), 10, 10, 5);  // cell at (71, 71)
    const int w = c.surface.TextWidth(QStringLiteral("見本")), h = c.surface.TextHeight(QStringLiteral("見本"));
    const QImage done = c.Finished();
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(done.pixel(71, 71), blue);
    EXPECT_EQ(done.pixel(71 + w - 1, 71 + h - 1), blue);
    EXPECT_EQ(done.pixel(71 + w / 2, 71 + h - 1), blue);
    EXPECT_EQ(Ink(done), QRect(71, 71, w, h));
}

TEST(PainterSurfaceTest, FramesAreTheDotsOfThePaintersOutline) {
    // Rectangle takes right and bottom edges that are not drawn, so it must equal drawRect with
    // one less width and height under a square-capped, mitred one-dot pen, down to one-dot rects
    // and rects cut by the image edges.
    const QRect frames[] = {{10, 10, 1, 1},   {20, 10, 1, 6},     {30, 10, 6, 1},      {40, 10, 2, 2},
                            {50, 10, 3, 3},   {60, 10, 37, 150},  {0, 0, 400, 300},    {397, 0, 3, 300},
                            {0, 299, 400, 1}, {380, 280, 50, 50}, {-5, 200, 30, 20}};
    const QColor colours[] = {QColor(0, 0, 255), QColor(Qt::black), QColor(200, 30, 60)};
    for (const QRect& r : frames) {
        for (const QColor& colour : colours) {
            Canvas ours, painters;
            ours.surface.SetPenColor(colour);
            ours.surface.SetBrushClear();
            ours.surface.Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
            painters.painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painters.painter.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
            EXPECT_EQ(ours.Finished(), painters.Finished())
                << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " " << colour.name().toStdString();
        }
    }
}

TEST(PainterSurfaceTest, LineWidthAndDotsShowInThePixels) {
    // Each row gives pen and style for DrawLine, the expected ink height and whether the ink's
    // middle row has non-black dots; only style 0 keeps the 3-dot width here, and style 5 leaves
    // no ink.
    const struct { double pen, style; int rows; bool gaps; } cases[] = {
        {3, 0, 3, false}, {3, 2, 1, true}, {3, 7, 1, false}, {1, 1, 1, true}, {3, 5, 0, false},
    };
    for (const auto& c : cases) {
        Canvas drawing;
        DrawLine(drawing.context, c.pen, c.style, 5, 10, 40, 10);
        const QImage image = drawing.Finished();
        const QRect ink = Ink(image);
        EXPECT_EQ(ink.height(), c.rows) << c.pen << " " << c.style;
        if (!c.rows) continue;
        int dark = 0;
        for (int x = ink.left(); x <= ink.right(); ++x) dark += image.pixel(x, ink.center().y()) == qRgb(0, 0, 0);
        EXPECT_EQ(dark < ink.width(), c.gaps) << c.pen << " " << c.style;
        // Where ink shows, it must run the 35 mm from 5 to 40 in preview dots, at most two dots
        // short.
        EXPECT_GE(ink.width(), MmToPreviewDots(35) - 2);
    }
}

TEST(PainterSurfaceTest, TestMarkIsARedFrameWithRedText) {
    Canvas c;
    DrawTestMark(c.context);
    const QImage done = c.Finished();
    const QRect ink = Ink(done);
    EXPECT_GE(ink.left(), 97);
    EXPECT_GE(ink.top(), 97);
    EXPECT_EQ(done.pixel(250, 100), qRgb(255, 0, 0));
}

TEST(PainterSurfaceTest, WithoutPainterMeasuresAndDrawsNothing) {
    // With no painter set, the surface still measures by its font, 35 for a 35-dot cell, and
    // TextOut and LineTo must simply return.
    PainterSurface surface;
    surface.SetFontFace(QStringLiteral("IPAGothic"));
    surface.SetFontCellHeight(35);
    EXPECT_EQ(surface.TextHeight(QStringLiteral("A")), 35);
    surface.TextOut(0, 0, QStringLiteral("A"));
    surface.LineTo(10, 10);
}

}  // namespace
