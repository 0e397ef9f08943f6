#include "printing/MeasuringPort.h"

#include "base/AppError.h"

void MeasuringPort::BeginJob() {
    page_.ResetState();
    steps_.clear();
    complete_ = false;
    jobOpen_ = true;
}

void MeasuringPort::EndJob() {
    complete_ = jobOpen_;
    jobOpen_ = false;
}

void MeasuringPort::AbortJob() {
    jobOpen_ = false;
    steps_.clear();
}

void MeasuringPort::DrawImage(int x, int y, const QImage& image) {
    if (jobOpen_) steps_.push_back([x, y, image](PrinterPort& port) { port.DrawImage(x, y, image); });
}

void MeasuringPort::Replay(PrinterPort& port) const {
    if (!complete_) throw AppError(QStringLiteral("印字するページがありません"));
    port.SetJobTitle(title_);
    port.BeginJob();
    try {
        for (const Step& step : steps_) step(port);
    } catch (...) {
        port.AbortJob();
        throw;
    }
    port.EndJob();
}

void MeasuringPort::RecordingPage::Note(std::function<void(DrawingSurface&)> step) {
    if (recording_) steps_.push_back([step = std::move(step)](PrinterPort& port) { step(port.Page()); });
}

void MeasuringPort::RecordingPage::SetFontFace(const QString& family) {
    page_.SetFontFace(family);
    Note([family](DrawingSurface& s) { s.SetFontFace(family); });
}

void MeasuringPort::RecordingPage::SetFontColor(const QColor& color) {
    page_.SetFontColor(color);
    Note([color](DrawingSurface& s) { s.SetFontColor(color); });
}

void MeasuringPort::RecordingPage::SetFontCellHeight(int dots) {
    page_.SetFontCellHeight(dots);
    Note([dots](DrawingSurface& s) { s.SetFontCellHeight(dots); });
}

void MeasuringPort::RecordingPage::SetBrushClear() {
    page_.SetBrushClear();
    Note([](DrawingSurface& s) { s.SetBrushClear(); });
}

void MeasuringPort::RecordingPage::SetPenColor(const QColor& color) {
    page_.SetPenColor(color);
    Note([color](DrawingSurface& s) { s.SetPenColor(color); });
}

void MeasuringPort::RecordingPage::SetPenWidth(int dots) {
    page_.SetPenWidth(dots);
    Note([dots](DrawingSurface& s) { s.SetPenWidth(dots); });
}

void MeasuringPort::RecordingPage::SetPenStyle(PenStyle style) {
    page_.SetPenStyle(style);
    Note([style](DrawingSurface& s) { s.SetPenStyle(style); });
}

void MeasuringPort::RecordingPage::TextOut(int x, int y, const QString& text) {
    Note([x, y, text](DrawingSurface& s) { s.TextOut(x, y, text); });
}

void MeasuringPort::RecordingPage::Rectangle(int left, int top, int right, int bottom) {
    Note([=](DrawingSurface& s) { s.Rectangle(left, top, right, bottom); });
}

void MeasuringPort::RecordingPage::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    Note([=](DrawingSurface& s) { s.RoundRect(left, top, right, bottom, cornerWidth, cornerHeight); });
}

void MeasuringPort::RecordingPage::MoveTo(int x, int y) {
    page_.MoveTo(x, y);
    Note([x, y](DrawingSurface& s) { s.MoveTo(x, y); });
}

void MeasuringPort::RecordingPage::LineTo(int x, int y) {
    page_.LineTo(x, y);
    Note([x, y](DrawingSurface& s) { s.LineTo(x, y); });
}
