#include "printing/EscpPort.h"

#include "base/AppError.h"
#include "printing/EscpEncoder.h"
#include "printing/PrinterSelection.h"
#include "render/Units.h"

#include <cmath>

namespace {

const PrinterSheet kA4{QStringLiteral("A4"), QSizeF(210, 297)};

}  // namespace

QImage HalveRows(const QImage& dots) {
    QImage halved(dots.width(), (dots.height() + 1) / 2, QImage::Format_Mono);
    halved.setColorTable(dots.colorTable());
    const qsizetype bytes = std::min(halved.bytesPerLine(), dots.bytesPerLine());
    for (int y = 0; y < halved.height(); ++y) {
        uchar* out = halved.scanLine(y);
        const uchar* upper = dots.constScanLine(2 * y);
        const uchar* lower = 2 * y + 1 < dots.height() ? dots.constScanLine(2 * y + 1) : upper;
        for (qsizetype i = 0; i < bytes; ++i) out[i] = upper[i] | lower[i];
    }
    return halved;
}

EscpPort::EscpPort(QString printerName, int dotsPerInchX, Send send, bool printerFont) : sheet_(kA4.mm) {
    Use(std::move(printerName), dotsPerInchX, std::move(send), printerFont);
}

void EscpPort::Use(QString printerName, int dotsPerInchX, Send send, bool printerFont) {
    AbortJob();
    name_ = std::move(printerName);
    dotsPerInchX_ = dotsPerInchX == 360 ? 360 : 180;
    printerFont_ = printerFont;
    send_ = std::move(send);
    sheet_ = kA4.mm;
}

EscpPort::~EscpPort() { AbortJob(); }

void EscpPort::SelectPrinter(const QString& name) {
    if (name != name_) throw AppError(PrinterNotFoundMessage(name));
}

PrinterDevice EscpPort::Device() {
    PrinterDevice device;
    device.logPixelsX = device.logPixelsY = dotsPerInchX_;
    device.physicalWidth = device.horzRes = MmToNearestDots(sheet_.width(), dotsPerInchX_);
    device.physicalHeight = device.vertRes = MmToNearestDots(sheet_.height(), dotsPerInchX_);
    device.colour = 1;
    return device;
}

PrinterSheets EscpPort::Sheets() {
    return {kA4, {kA4}, QSizeF(50.8, 50.8), QSizeF(297, 600)};
}

void EscpPort::BeginJob() {
    AbortJob();
    const PrinterDevice device = Device();
    auto job = std::make_unique<Job>();
    job->page = QImage(device.physicalWidth, device.physicalHeight, QImage::Format_Grayscale8);
    if (job->page.isNull()) throw AppError(QStringLiteral("印字するページの領域を確保できませんでした"));
    job->page.fill(Qt::white);
    if (!job->painter.begin(&job->page)) throw AppError(QStringLiteral("印刷を開始できませんでした"));
    // The printer has dots or none: glyphs are drawn without shades, as it prints them.
    job->painter.setRenderHint(QPainter::TextAntialiasing, false);
    page_.ResetState();
    page_.SetPainter(&job->painter);
    fontPage_.TakeRuns();
    job_ = std::move(job);
}

void EscpPort::EndJob() {
    if (!job_) return;
    const std::unique_ptr<Job> job = std::move(job_);
    page_.SetPainter(nullptr);
    job->painter.end();
    const QImage dots = InkDots(job->page);
    lastDots_ = dotsPerInchX_ == 360 ? HalveRows(dots) : dots;
    lastTexts_ = PlacedTexts(fontPage_.TakeRuns(), dotsPerInchX_);
    send_(EncodeEscpPage(lastDots_, dotsPerInchX_, lastTexts_), title_);
}

void EscpPort::AbortJob() {
    if (!job_) return;
    page_.SetPainter(nullptr);
    job_->painter.end();
    job_.reset();
    fontPage_.TakeRuns();
}

void EscpPort::DrawImage(int x, int y, const QImage& image) {
    if (job_) job_->painter.drawImage(QPoint(x, y), image);
}
