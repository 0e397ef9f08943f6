#pragma once

#include <QColor>
#include <QString>

// What the drawing primitives need of a surface. One implementation draws with QPainter on the
// preview image or on a printer page; tests record the calls. Coordinates are device dots.
class DrawingSurface {
public:
    enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

    virtual ~DrawingSurface() = default;

    virtual void SetFontFace(const QString& family) = 0;
    virtual QString FontFace() const = 0;
    virtual void SetFontColor(const QColor& color) = 0;
    // The font's cell (ascent + descent) becomes `dots` high.
    virtual void SetFontCellHeight(int dots) = 0;
    virtual void SetBrushClear() = 0;
    virtual void SetPenColor(const QColor& color) = 0;
    virtual void SetPenWidth(int dots) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;

    // Measures in the current font, in dots: the advance width and the cell height.
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;

    // Text with the top-left corner of its cell at (x, y), no background.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Outline with the current pen; unfilled while the brush is clear.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};
