/*
 * Implements DrawingSurface on a QPainter. Colours, pen, brush, font and position are kept here
 * and handed to the painter only when something is drawn. Each drawing first calls Drawing(),
 * which opens the painter on the device when one is set, and then NoteDrawn, which counts the
 * drawing and records its area. Rectangles and lines pass through PrepareOutline, and a thin solid
 * frame inside a raster image is drawn by FillOutline instead.
 */
#include "render/PainterSurface.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace {

Qt::PenStyle QtStyle(DrawingSurface::PenStyle style) {
    switch (style) {
    case DrawingSurface::PenStyle::Dash: return Qt::DashLine;
    case DrawingSurface::PenStyle::Dot: return Qt::DotLine;
    case DrawingSurface::PenStyle::DashDot: return Qt::DashDotLine;
    case DrawingSurface::PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case DrawingSurface::PenStyle::Clear: return Qt::NoPen;
    case DrawingSurface::PenStyle::Solid: break;
    }
    // Solid, and any value not listed, gives a solid line.
    return Qt::SolidLine;
}

}  // namespace

PainterSurface::PainterSurface(QPainter* painter) : painter_(painter) {
    ResetState();
}

void PainterSurface::ResetState() {
    fontColor_ = Qt::black;
    penColor_ = Qt::black;
    penWidth_ = 1;
    penStyle_ = PenStyle::Solid;
    brushClear_ = false;
    position_ = {};
}

int PainterSurface::TextHeight(const QString& text) {
    (void)text;  // the cell height is the same for every text
    return font_.TextHeight();
}

void PainterSurface::TextOut(int x, int y, const QString& text) {
    if (!Drawing() || font_.DrawsNothing() || text.isEmpty()) return;
    const QRect cell(x, y, font_.TextWidth(text), font_.TextHeight());
    // Glyphs may reach out of their cell, never by a whole cell height nor beyond the largest
    // glyphs the font engine is asked for.
    const int reach = std::min(cell.height(), 1 << 16);
    const QRect area = cell.normalized().adjusted(-reach, -reach, reach, reach);
    NoteDrawn(area);
    // Clipping only with a device makes the noted area a true bound of what the text changes.
    if (device_) painter_->setClipRect(area);
    painter_->setFont(font_.Font());
    // Unless SetBrushClear was called, the cell is first filled white.
    if (!brushClear_) painter_->fillRect(cell, Qt::white);
    painter_->setPen(fontColor_);
    // drawText places the baseline, so the ascent is added to the cell's top.
    painter_->drawText(QPoint(x, y + font_.Ascent()), text);
    if (device_) painter_->setClipping(false);
}

void PainterSurface::NoteDrawn(const QRect& area) {
    ++drawings_;
    if (device_) drawnAreas_.append(area);
}

bool PainterSurface::Drawing() {
    // Opens the painter only when a device is set and it is not open already; without a device an
    // unopened painter draws nothing.
    if (painter_ && device_ && !painter_->isActive()) painter_->begin(device_);
    return painter_ && painter_->isActive();
}

bool PainterSurface::PrepareOutline(const QRect& shape) {
    if (!Drawing() || penStyle_ == PenStyle::Clear) return false;
    // Widths below one dot still draw one dot, like a cosmetic pen.
    const int width = std::max(1, penWidth_);
    QPen pen(penColor_, width, QtStyle(penStyle_), Qt::SquareCap, Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(brushClear_ ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    // Noted one pen width and one dot beyond the shape on each side, to take in the pen's spread.
    NoteDrawn(shape.adjusted(-width - 1, -width - 1, width + 1, width + 1));
    return true;
}

bool PainterSurface::OutlineByFills(const QRect& frame) const {
    // The stroker leaves out a single dot and some corners of frames that leave the image.
    const QPaintDevice* device = painter_->device();
    return brushClear_ && penStyle_ == PenStyle::Solid && penWidth_ <= 1 && penColor_.alpha() == 255 &&
           painter_->paintEngine()->type() == QPaintEngine::Raster &&
           QRect(0, 0, device->width(), device->height()).contains(frame) && (frame.width() > 1 || frame.height() > 1);
}

void PainterSurface::FillOutline(int left, int top, int right, int bottom) {
    // Top row, bottom row when more than one, then the side columns between them: for left 0, top
    // 0, right 3, bottom 3 that is rows 0 and 2 three dots long and one dot at column 0 and column
    // 2 on row 1.
    const int width = right - left, height = bottom - top;
    painter_->fillRect(left, top, width, 1, penColor_);
    if (height > 1) painter_->fillRect(left, bottom - 1, width, 1, penColor_);
    if (height <= 2) return;
    painter_->fillRect(left, top + 1, 1, height - 2, penColor_);
    if (width > 1) painter_->fillRect(right - 1, top + 1, 1, height - 2, penColor_);
}

void PainterSurface::Rectangle(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, so an outline of the text area stays on the text's cells.
    if (right - left < 1 || bottom - top < 1 || !PrepareOutline(QRect(left, top, right - left, bottom - top))) return;
    if (OutlineByFills(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))))
        return FillOutline(left, top, right, bottom);
    // With right and bottom exclusive, a width of right - left - 1 keeps a one-dot pen on columns
    // left to right - 1.
    painter_->drawRect(left, top, right - left - 1, bottom - top - 1);
}

void PainterSurface::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    if (right - left < 1 || bottom - top < 1 || !PrepareOutline(QRect(left, top, right - left, bottom - top))) return;
    // The corner sizes are halved into radii.
    painter_->drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), cornerWidth / 2.0,
                              cornerHeight / 2.0, Qt::AbsoluteSize);
}

void PainterSurface::LineTo(int x, int y) {
    const QPoint from = position_;
    position_ = {x, y};
    // The line's bounding box, whichever way the line runs.
    const QRect shape(QPoint(std::min(from.x(), x), std::min(from.y(), y)), QPoint(std::max(from.x(), x), std::max(from.y(), y)));
    if (!PrepareOutline(shape)) return;
    painter_->drawLine(from, position_);
}
