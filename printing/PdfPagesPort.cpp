#include "printing/PdfPagesPort.h"

#include "base/AppError.h"
#include "printing/PrinterSelection.h"
#include "render/Jpeg.h"
#include "render/Units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

struct PdfPagesPort::Output {
    explicit Output(const QString& path) : file(path), writer(&file) {}
    QSaveFile file;
    QPdfWriter writer;
    QPainter painter;
};

namespace {

QString CannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("PDFファイル %1 を書き込めません\r\n(%2)").arg(path, reason);
}

// The page of a scan at 180 dpi, in millimetres, without margins.
QPageLayout PaperLayout(const QImage& scan) {
    const QPageSize size(ScanSizeMm(scan.size()), QPageSize::Millimeter);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

}  // namespace

PrinterDevice PaperPageDevice(const QSize& scan) {
    PrinterDevice device;
    device.logPixelsX = device.logPixelsY = PdfPagesPort::kDotsPerInch;
    device.physicalWidth = device.horzRes = scan.width();
    device.physicalHeight = device.vertRes = scan.height();
    device.colour = 2;
    return device;
}

PdfPagesPort::PdfPagesPort(QString path) : path_(std::move(path)) {}

PdfPagesPort::~PdfPagesPort() {
    page_.SetPainter(nullptr);
    if (output_) {
        output_->painter.end();
        output_->file.cancelWriting();
    }
}

void PdfPagesPort::SetPaper(const QString& scanPath, bool withScan) {
    auto found = scans_.constFind(scanPath);
    if (found == scans_.constEnd()) found = scans_.insert(scanPath, ReadJpeg(scanPath));
    paper_ = *found;
    withScan_ = withScan;
}

void PdfPagesPort::SelectPrinter(const QString& name) {
    if (name != CurrentPrinterName()) throw AppError(PrinterNotFoundMessage(name));
}

PrinterDevice PdfPagesPort::Device() {
    if (paper_.isNull()) throw AppError(QStringLiteral("用紙が選択されていません"));
    return PaperPageDevice(paper_.size());
}

void PdfPagesPort::BeginJob() {
    Device();
    if (jobOpen_) AbortJob();
    if (!output_) {
        auto output = std::make_unique<Output>(path_);
        if (!output->file.open(QIODevice::WriteOnly)) throw AppError(CannotWrite(path_, output->file.errorString()));
        output->writer.setResolution(kDotsPerInch);
        output->writer.setCreator(QStringLiteral("Tobaro_RH"));
        output->writer.setTitle(title_);
        output->writer.setPageLayout(PaperLayout(paper_));
        if (!output->painter.begin(&output->writer)) throw AppError(CannotWrite(path_, output->file.errorString()));
        output_ = std::move(output);
    } else {
        output_->writer.setPageLayout(PaperLayout(paper_));
        if (!output_->writer.newPage()) throw AppError(CannotWrite(path_, output_->file.errorString()));
    }
    // The same image on every page: the PDF holds its data once.
    if (withScan_) output_->painter.drawImage(QRect(QPoint(0, 0), paper_.size()), paper_);
    page_.ResetState();
    page_.SetPainter(&output_->painter);
    jobOpen_ = true;
    ++pages_;
}

void PdfPagesPort::EndJob() {
    page_.SetPainter(nullptr);
    jobOpen_ = false;
}

void PdfPagesPort::AbortJob() {
    if (!jobOpen_) return;
    EndJob();
    // A PDF page cannot be taken back once drawn on.
    spoiled_ = true;
}

void PdfPagesPort::DrawImage(int x, int y, const QImage& image) {
    if (jobOpen_) output_->painter.drawImage(QPoint(x, y), image);
}

void PdfPagesPort::Finish() {
    if (jobOpen_) EndJob();
    if (!output_) throw AppError(QStringLiteral("PDFに出力するページがありません"));
    const std::unique_ptr<Output> output = std::move(output_);
    const bool ended = output->painter.end();
    if (spoiled_) {
        output->file.cancelWriting();
        throw AppError(QStringLiteral("印字に失敗したページがあるため、PDFファイル %1 は作成しませんでした").arg(path_));
    }
    if (!ended || !output->file.flush() || !output->file.commit())
        throw AppError(CannotWrite(path_, output->file.errorString()));
}
