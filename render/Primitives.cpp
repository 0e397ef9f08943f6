/*
 * Turns layout calls in millimetres into drawing on the current target. Resolve picks the printer
 * page when PrintingFlag is kPrinterPage and the preview otherwise, and throws AppError when that
 * surface is absent. Target converts millimetres to that surface's dots. The text calls set black
 * text, a clear brush and the cell height, measure the text, then place and draw it.
 * PreviewTextWidth and the helpers built on it measure on the preview surface whatever the target.
 */
#include "render/Primitives.h"

#include "base/AppError.h"
#include "render/DrawingSurface.h"
#include "render/Units.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

// The surface of the current target and how millimetres become its dots.
struct Target {
    DrawingSurface& surface;
    const RenderContext& context;

    bool printer() const { return context.PrintingFlag == kPrinterPage; }
    int X(double mm) const {
        // On a printer the position is shifted by the cover offset, corrected by the scale and
        // offset, turned into printer dots and reduced by the printer's physical offset; the
        // preview converts the millimetres directly.
        const PrintCorrection& c = context.correction;
        return printer() ? MmToPrinterDots(context.printer, CorrectedMm(mm + context.cover.x, c.scaleX, c.offsetX)) -
                               context.printer.physicalOffsetX
                         : MmToPreviewDots(mm);
    }
    int Y(double mm) const {
        const PrintCorrection& c = context.correction;
        return printer() ? MmToPrinterDots(context.printer, CorrectedMm(mm + context.cover.y, c.scaleY, c.offsetY)) -
                               context.printer.physicalOffsetY
                         : MmToPreviewDots(mm);
    }
    int Length(double mm) const {
        // A length gets no cover, correction or physical offset, only the conversion to dots.
        return printer() ? MmToPrinterDots(context.printer, mm) : MmToPreviewDots(mm);
    }
};

DrawingSurface& Checked(DrawingSurface* surface) {
    if (!surface) throw AppError(QStringLiteral("描画先がありません"));
    return *surface;
}

DrawingSurface& PreviewSurface(const RenderContext& context) {
    return Checked(context.preview);
}

Target Resolve(const RenderContext& context) {
    return {Checked(context.PrintingFlag == kPrinterPage ? context.printerPage : context.preview), context};
}

// Draws text whose cell's top-left corner is at (left, top) once its size is known.
template <typename Place>
void DrawText(RenderContext& context, const QString& text, double h, Place place) {
    const Target target = Resolve(context);
    DrawingSurface& s = target.surface;
    s.SetFontColor(Qt::black);
    s.SetBrushClear();
    s.SetFontCellHeight(target.Length(h));
    const int width = s.TextWidth(text);
    const int height = s.TextHeight(text);
    // `place` receives the measured size so that DrawTextRightAt can set the cell's bottom-right
    // corner on the point.
    const auto [left, top] = place(target, width, height);
    // Flag 1 outlines each text cell in blue before the text, with whatever pen width and style
    // earlier calls left.
    if (context.TextFramesFlag == 1) {
        s.SetPenColor(QColor(0, 0, 255));
        s.Rectangle(left, top, left + width, top + height);
    }
    s.TextOut(left, top, text);
}

DrawingSurface::PenStyle StyleOf(double style) {
    // Truncated first, so 1.7 is a dash; anything outside 1 to 5 is solid.
    const double number = std::trunc(style);
    if (number == 1) return DrawingSurface::PenStyle::Dash;
    if (number == 2) return DrawingSurface::PenStyle::Dot;
    if (number == 3) return DrawingSurface::PenStyle::DashDot;
    if (number == 4) return DrawingSurface::PenStyle::DashDotDot;
    if (number == 5) return DrawingSurface::PenStyle::Clear;
    return DrawingSurface::PenStyle::Solid;
}

int PenWidthOf(double pen, double style) {
    // Any style above 0 draws one dot wide: pen 3 with style 1 gives a one-dot dash. A NaN pen
    // also gives one dot.
    if (style > 0 || std::isnan(pen)) return 1;
    constexpr double kWidest = 1e6;  // far wider than any sheet; keeps the int from wrapping
    return static_cast<int>(std::trunc(std::clamp(pen, -kWidest, kWidest)));
}

// Trunc(h) of a layout's text height, as whole units of a font height.
int TruncatedHeight(double h) {
    constexpr double kTallest = 1e6;  // far taller than any sheet; keeps the int from wrapping
    // NaN counts as zero height.
    if (std::isnan(h)) return 0;
    return static_cast<int>(std::trunc(std::clamp(h, -kTallest, kTallest)));
}

}  // namespace

void DrawTextAt(RenderContext& context, const QString& text, double x, double y, double h) {
    DrawText(context, text, h, [&](const Target& t, int, int) { return std::pair{t.X(x), t.Y(y)}; });
}

void DrawTextRightAt(RenderContext& context, const QString& text, double x, double y, double h) {
    DrawText(context, text, h,
             [&](const Target& t, int width, int height) { return std::pair{t.X(x) - width, t.Y(y) - height}; });
}

void DrawLine(RenderContext& context, double pen, double style, double x1, double y1, double x2, double y2) {
    const Target target = Resolve(context);
    DrawingSurface& s = target.surface;
    const int fromX = target.X(x1), fromY = target.Y(y1), toX = target.X(x2), toY = target.Y(y2);
    s.SetPenColor(Qt::black);
    s.SetPenWidth(PenWidthOf(pen, style));
    s.SetPenStyle(StyleOf(style));
    s.MoveTo(fromX, fromY);
    s.LineTo(toX, toY);
}

int PreviewTextWidth(RenderContext& context, const QString& text, int cellDots) {
    DrawingSurface& s = PreviewSurface(context);
    s.SetFontCellHeight(cellDots);
    return s.TextWidth(text);
}

int TextRightEdgeMm(RenderContext& context, const QString& text, double x, double h) {
    // Passes through whole preview dots, so the result is the mm position of the text's last
    // preview dot column edge.
    return PreviewDotsToMm(MmToPreviewDots(x) + PreviewTextWidth(context, text, MmToPreviewDots(h)));
}

void DrawCharCentredAt(RenderContext& context, QChar character, double x, double y, double h) {
    const QString text(character);
    // For h 10.9 the height is 10; the width is measured on a 10-dot preview cell, and the text is
    // placed at x - width / 2 and y - 5.
    const int height = TruncatedHeight(h);
    const int width = PreviewTextWidth(context, text, height);
    DrawTextAt(context, text, x - width / 2.0, y - height / 2.0, h);
}

void DrawTextLeftMiddleAt(RenderContext& context, const QString& text, double x, double y, double h) {
    const int height = TruncatedHeight(h);
    PreviewSurface(context).SetFontCellHeight(height);
    // Raised by half the truncated height: h 7.5 gives y - 3.5.
    DrawTextAt(context, text, x, y - height / 2.0, h);
}

void DrawTestMark(RenderContext& context) {
    DrawingSurface& s = PreviewSurface(context);
    s.SetPenColor(Qt::red);
    s.SetPenWidth(6);
    s.SetBrushClear();
    // Fixed preview dots, independent of millimetres and of the target.
    s.RoundRect(100, 100, 400, 300, 20, 20);
    s.SetFontColor(Qt::red);
    s.SetFontCellHeight(200);
    s.TextOut(100, 100, QStringLiteral("見本"));
}
