#include "ui/QtPrinterPort.h"

#include "base/AppError.h"
#include "printing/PrinterSelection.h"
#include "ui/CupsJobs.h"
#include "ui/CupsPrinters.h"

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// For a printer that tells no resolution at all; a common one among office printers.
constexpr int kFallbackDpi = 300;

// Long enough for the requests of one start-up or print run, short enough that a printer the
// user has just added is listed when the list is asked for again.
constexpr qint64 kListStandsMs = 1000;

QString JobFailedMessage() { return QStringLiteral("印刷を開始できませんでした"); }

}  // namespace

// The page of an open job: a PDF file of the current printer's sheet at its resolution.
struct QtPrinterPort::Job {
    QTemporaryDir folder;
    QPrinter pdf{QPrinter::HighResolution};
    QPainter painter;

    QString Path() const { return folder.filePath(QStringLiteral("page.pdf")); }
};

QtPrinterPort::QtPrinterPort() = default;

QtPrinterPort::~QtPrinterPort() {
    if (job_) AbortJob();
}

// The list as Qt's CUPS backend reads it, names and default from one request.
const CupsPrinterList& QtPrinterPort::Listed() {
    if (!listedAt_.isValid() || listedAt_.hasExpired(kListStandsMs)) {
        listed_ = ListCupsPrinters();
        listedAt_.start();
    }
    return listed_;
}

QStringList QtPrinterPort::PrinterNames() { return Listed().names; }

// Only the names come from the system here: a printer's own settings (its PPD) are read when it
// is first used, not for every printer at the start.
QString QtPrinterPort::CurrentPrinterName() {
    if (name_.isEmpty()) {
        const CupsPrinterList& listed = Listed();
        name_ = listed.standard.isEmpty() ? listed.names.value(0) : listed.standard;
    }
    return name_;
}

void QtPrinterPort::SelectPrinter(const QString& name) {
    if (!PrinterNames().contains(name)) throw AppError(PrinterNotFoundMessage(name));
    name_ = name;
    printer_.reset();
    sheet_.reset();
}

void QtPrinterPort::Use(const QPrinterInfo& info) {
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Qt keeps the paper of the locale; the printer's own default paper is what applies.
    if (info.defaultPageSize().isValid()) printer->setPageSize(info.defaultPageSize());
    // A new page size keeps the margins Qt started with where they fit; the page's printable area
    // is the printer's own for this size, whose margins Qt reports as the least.
    printer->setPageMargins(printer->pageLayout().minimumMargins(), printer->pageLayout().units());
    int dpi = CupsDefaultResolution(info.printerName());
    if (dpi <= 0) {
        const QList<int> offered = info.supportedResolutions();
        dpi = offered.isEmpty() ? kFallbackDpi : *std::max_element(offered.begin(), offered.end());
    }
    printer->setResolution(dpi);
    printer->setFullPage(false);  // the page's origin is the printable area's corner
    printer_ = std::move(printer);
    sheet_.reset();
}

QPrinter& QtPrinterPort::Current() {
    if (!printer_) {
        if (CurrentPrinterName().isEmpty()) throw AppError(NoPrinterMessage());
        const QPrinterInfo info = QPrinterInfo::printerInfo(name_);
        if (info.isNull()) throw AppError(PrinterNotFoundMessage(name_));
        Use(info);
    }
    return *printer_;
}

PrinterDevice QtPrinterPort::Device() {
    QPrinter& printer = Current();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (sheet_) {
        const int dpi = printer.resolution();
        return PrinterDeviceOf(sheet_->layout.fullRectPixels(dpi), sheet_->layout.paintRectPixels(dpi), dpi, dpi,
                               info.supportedColorModes().contains(QPrinter::Color));
    }
    return PrinterDeviceOf(printer.paperRect(QPrinter::DevicePixel).toRect(),
                           printer.pageRect(QPrinter::DevicePixel).toRect(), printer.logicalDpiX(),
                           printer.logicalDpiY(), info.supportedColorModes().contains(QPrinter::Color));
}

PrinterSheets QtPrinterPort::Sheets() {
    QPrinter& printer = Current();
    return CupsPrinterSheets(printer.printerName(), printer.pageLayout());
}

void QtPrinterPort::UseSheet(const PrinterSheet& sheet) {
    QPrinter& printer = Current();
    sheet_.reset();
    if (sheet == Sheets().standard) return;
    const std::optional<CupsPrinterDefaults> onSheet = CupsPrinterDefaultsOf(printer.printerName(), &sheet);
    if (!onSheet) throw AppError(PrinterNotFoundMessage(printer.printerName()));
    sheet_ = Sheet{onSheet->layout, onSheet->paperKey};
}

void QtPrinterPort::BeginJob() {
    QPrinter& printer = Current();
    if (job_) AbortJob();
    auto job = std::make_unique<Job>();
    if (!job->folder.isValid()) throw AppError(JobFailedMessage());
    job->pdf.setOutputFormat(QPrinter::PdfFormat);
    job->pdf.setOutputFileName(job->Path());
    job->pdf.setResolution(printer.resolution());
    job->pdf.setPageLayout(sheet_ ? sheet_->layout : printer.pageLayout());
    job->pdf.setFullPage(false);
    job->pdf.setColorMode(printer.colorMode());
    job->pdf.setDocName(title_);
    if (!job->painter.begin(&job->pdf)) throw AppError(JobFailedMessage());
    page_.SetPainter(&job->painter);
    job_ = std::move(job);
}

void QtPrinterPort::EndJob() {
    if (!job_) return;
    std::unique_ptr<Job> job = std::move(job_);
    page_.SetPainter(nullptr);
    if (!job->painter.end() || job->pdf.printerState() == QPrinter::Error) throw AppError(JobFailedMessage());

    // A print-to-file choice of the print dialog keeps the page as that file.
    const QString file = printer_->outputFileName();
    if (!file.isEmpty()) {
        QFile::remove(file);
        if (!QFile::copy(job->Path(), file)) throw AppError(QStringLiteral("%1 に書き込めません").arg(file));
        return;
    }
    lastJobId_ = CupsSubmitPage(printer_->printerName(), job->Path(), title_,
                                sheet_ ? sheet_->key : printer_->pageLayout().pageSize().key());
}

void QtPrinterPort::AbortJob() {
    if (!job_) return;
    page_.SetPainter(nullptr);
    job_->painter.end();
    job_.reset();  // the page's file goes with its folder
}

void QtPrinterPort::DrawImage(int x, int y, const QImage& image) {
    if (!job_) return;
    job_->painter.drawImage(QPoint(x, y), image);
}

bool QtPrinterPort::ChoosePrinterInDialog() {
    QPrinter& printer = Current();
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    sheet_.reset();  // the dialog's paper
    if (!printer.printerName().isEmpty()) {
        name_ = printer.printerName();
        const int dpi = CupsDefaultResolution(printer.printerName());
        if (dpi > 0) printer.setResolution(dpi);
    }
    return true;
}
