#pragma once

#include "render/CellFont.h"
#include "render/DrawingSurface.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

// A drawing surface that keeps every call, in order, and measures text with a real font by the
// same rule as the QPainter surface (IPAGothic unless a face is set).
class RecordingSurface : public DrawingSurface {
public:
    enum class Kind {
        FontFace, FontColor, FontCellHeight, BrushClear, PenColor, PenWidth, PenStyle,
        TextOut, Rectangle, RoundRect, MoveTo, LineTo
    };

    // One call with the arguments it was given. For TextOut, `cellHeight` and `color` are the
    // font's at that moment; for outlines and lines, `color`, `penWidth` and `penStyle` are the
    // pen's.
    struct Call {
        Kind kind;
        int x = 0, y = 0;    // TextOut/MoveTo position; outline left, top; LineTo line start
        int x2 = 0, y2 = 0;  // outline right, bottom; LineTo line end
        int value = 0;       // FontCellHeight/PenWidth; RoundRect corner width
        int value2 = 0;      // RoundRect corner height
        QString text;        // TextOut text; FontFace name
        QColor color;
        int cellHeight = 0;
        int penWidth = 0;
        PenStyle penStyle = PenStyle::Solid;
    };

    explicit RecordingSurface(const QString& face = QStringLiteral("IPAGothic"));

    std::vector<Call> calls;

    std::vector<Call> Of(Kind kind) const;
    std::vector<Call> Texts() const { return Of(Kind::TextOut); }
    std::vector<Call> Lines() const { return Of(Kind::LineTo); }
    std::vector<Call> Rectangles() const { return Of(Kind::Rectangle); }
    // TextOut calls as "x,y h=cell text", handy for comparing whole placements.
    QStringList TextLog() const;
    void Clear() { calls.clear(); }

    void SetFontFace(const QString& family) override;
    QString FontFace() const override { return font_.Face(); }
    void SetFontColor(const QColor& color) override;
    void SetFontCellHeight(int dots) override;
    void SetBrushClear() override;
    void SetPenColor(const QColor& color) override;
    void SetPenWidth(int dots) override;
    void SetPenStyle(PenStyle style) override;

    int TextWidth(const QString& text) override { return font_.TextWidth(text); }
    int TextHeight(const QString&) override { return font_.TextHeight(); }

    void TextOut(int x, int y, const QString& text) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    Call PenCall(Kind kind) const;

    CellFont font_;
    QColor fontColor_ = Qt::black;
    QColor penColor_ = Qt::black;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    int atX_ = 0, atY_ = 0;
};
