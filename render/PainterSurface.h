#pragma once

#include "render/CellFont.h"
#include "render/DrawingSurface.h"

#include <QPoint>
#include <QRect>
#include <QVector>

#include <utility>

class QPaintDevice;
class QPainter;

// The drawing surface over any paint device (the preview image, a printer page), through a
// painter its owner keeps open. Without an open painter it still measures, and draws nothing.
class PainterSurface : public DrawingSurface {
public:
    explicit PainterSurface(QPainter* painter = nullptr);

    void SetPainter(QPainter* painter) { painter_ = painter; }
    // With a device the painter is opened on it for the next drawing, so that its owner may
    // close the painter in between; every drawing then also notes the area it may change, and
    // a text cannot change anything outside its area.
    void SetDevice(QPaintDevice* device) { device_ = device; }
    // The areas noted since the last call, in device dots; they may overlap and leave the device.
    QVector<QRect> TakeDrawnAreas() { return std::exchange(drawnAreas_, {}); }
    // The settings of a fresh surface: black text and a solid black pen one dot wide, a solid
    // white brush, the current position at the origin. The font face is kept.
    void ResetState();

    void SetFontFace(const QString& family) override { font_.SetFace(family); }
    QString FontFace() const override { return font_.Face(); }
    void SetFontColor(const QColor& color) override { fontColor_ = color; }
    void SetFontCellHeight(int dots) override { font_.SetCellHeight(dots); }
    void SetBrushClear() override { brushClear_ = true; }
    void SetPenColor(const QColor& color) override { penColor_ = color; }
    void SetPenWidth(int dots) override { penWidth_ = dots; }
    void SetPenStyle(PenStyle style) override { penStyle_ = style; }

    int TextWidth(const QString& text) override { return font_.TextWidth(text); }
    int TextHeight(const QString& text) override;

    void TextOut(int x, int y, const QString& text) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) override;
    void MoveTo(int x, int y) override { position_ = {x, y}; }
    void LineTo(int x, int y) override;

    // How many times something was drawn on the device, for copies that must follow it.
    quint64 Drawings() const { return drawings_; }

private:
    bool Drawing();
    // Applies pen and brush for an outline along `shape`; false when nothing would be drawn.
    bool PrepareOutline(const QRect& shape);
    void NoteDrawn(const QRect& area);
    // A thin solid frame on an image is filled edge by edge: the same dots as the raster
    // engine's outline, whose stroker hands the rows of every taller frame to a thread pool and
    // waits for it.
    bool OutlineByFills(const QRect& frame) const;
    void FillOutline(int left, int top, int right, int bottom);

    QPainter* painter_;
    QPaintDevice* device_ = nullptr;
    CellFont font_;
    QColor fontColor_;
    QColor penColor_;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    bool brushClear_ = false;
    QPoint position_;
    quint64 drawings_ = 0;
    QVector<QRect> drawnAreas_;
};
