#include "render/RecordingSurface.h"

RecordingSurface::RecordingSurface(const QString& face) : font_(face) {}

std::vector<RecordingSurface::Call> RecordingSurface::Of(Kind kind) const {
    std::vector<Call> found;
    for (const Call& c : calls)
        if (c.kind == kind) found.push_back(c);
    return found;
}

QStringList RecordingSurface::TextLog() const {
    QStringList log;
    for (const Call& c : Texts()) log << QStringLiteral("%1,%2 h=%3 %4").arg(c.x).arg(c.y).arg(c.cellHeight).arg(c.text);
    return log;
}

void RecordingSurface::SetFontFace(const QString& family) {
    font_.SetFace(family);
    Call c{Kind::FontFace};
    c.text = family;
    calls.push_back(c);
}

void RecordingSurface::SetFontColor(const QColor& color) {
    fontColor_ = color;
    Call c{Kind::FontColor};
    c.color = color;
    calls.push_back(c);
}

void RecordingSurface::SetFontCellHeight(int dots) {
    font_.SetCellHeight(dots);
    Call c{Kind::FontCellHeight};
    c.value = dots;
    calls.push_back(c);
}

void RecordingSurface::SetBrushClear() {
    calls.push_back(Call{Kind::BrushClear});
}

void RecordingSurface::SetPenColor(const QColor& color) {
    penColor_ = color;
    Call c{Kind::PenColor};
    c.color = color;
    calls.push_back(c);
}

void RecordingSurface::SetPenWidth(int dots) {
    penWidth_ = dots;
    Call c{Kind::PenWidth};
    c.value = dots;
    calls.push_back(c);
}

void RecordingSurface::SetPenStyle(PenStyle style) {
    penStyle_ = style;
    Call c{Kind::PenStyle};
    c.penStyle = style;
    calls.push_back(c);
}

void RecordingSurface::TextOut(int x, int y, const QString& text) {
    Call c{Kind::TextOut};
    c.x = x, c.y = y, c.text = text, c.color = fontColor_, c.cellHeight = font_.CellHeight();
    calls.push_back(c);
}

RecordingSurface::Call RecordingSurface::PenCall(Kind kind) const {
    Call c{kind};
    c.color = penColor_;
    c.penWidth = penWidth_;
    c.penStyle = penStyle_;
    return c;
}

void RecordingSurface::Rectangle(int left, int top, int right, int bottom) {
    Call c = PenCall(Kind::Rectangle);
    c.x = left, c.y = top, c.x2 = right, c.y2 = bottom;
    calls.push_back(c);
}

void RecordingSurface::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    Call c = PenCall(Kind::RoundRect);
    c.x = left, c.y = top, c.x2 = right, c.y2 = bottom, c.value = cornerWidth, c.value2 = cornerHeight;
    calls.push_back(c);
}

void RecordingSurface::MoveTo(int x, int y) {
    atX_ = x, atY_ = y;
    Call c{Kind::MoveTo};
    c.x = x, c.y = y;
    calls.push_back(c);
}

void RecordingSurface::LineTo(int x, int y) {
    Call c = PenCall(Kind::LineTo);
    c.x = atX_, c.y = atY_, c.x2 = x, c.y2 = y;
    atX_ = x, atY_ = y;
    calls.push_back(c);
}
