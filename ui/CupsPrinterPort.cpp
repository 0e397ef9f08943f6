#include "ui/CupsPrinterPort.h"

#include "base/AppError.h"
#include "printing/PrinterSelection.h"
#include "printing/RoutedPrinterPort.h"
#include "ui/CupsJobs.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>

namespace {

QString JobFailedMessage() { return QStringLiteral("印刷を開始できませんでした"); }

}  // namespace

// The page of an open job: a PDF file of the current printer's sheet at its resolution.
struct CupsPrinterPort::Job {
    QTemporaryDir folder;
    QPdfWriter pdf{Path()};
    QPainter painter;

    QString Path() const { return folder.filePath(QStringLiteral("page.pdf")); }
};

CupsPrinterPort::CupsPrinterPort() = default;

CupsPrinterPort::~CupsPrinterPort() {
    if (job_) AbortJob();
}

QStringList CupsPrinterPort::PrinterNames() { return ListCupsPrinters().names; }

QString CupsPrinterPort::CurrentPrinterName() {
    if (!printer_) {
        const CupsPrinterList listed = ListCupsPrinters();
        QStringList candidates = listed.names;
        if (!listed.standard.isEmpty()) candidates.prepend(listed.standard);
        for (const QString& name : candidates) {
            try {
                SelectPrinter(name);
                break;
            } catch (const AppError&) {
                // A raw queue (a printer spoken to in ESC/P) has no driver to draw a page for.
            }
        }
        if (!printer_) return {};
    }
    return printer_->name;
}

void CupsPrinterPort::SelectPrinter(const QString& name) {
    std::optional<CupsPrinterDefaults> defaults = CupsPrinterDefaultsOf(name);
    if (!defaults) throw AppError(PrinterNotFoundMessage(name));
    printer_ = Printer{name, *defaults, *defaults, std::nullopt};
}

CupsPrinterPort::Printer& CupsPrinterPort::Current() {
    if (!printer_) CurrentPrinterName();
    if (!printer_) throw AppError(NoPrinterMessage());
    return *printer_;
}

PrinterDevice CupsPrinterPort::Device() {
    const CupsPrinterDefaults& printer = Current().defaults;
    return PrinterDeviceOf(printer.layout.fullRectPixels(printer.dpi), printer.layout.paintRectPixels(printer.dpi),
                           printer.dpi, printer.dpi, printer.colour);
}

PrinterSheets CupsPrinterPort::Sheets() {
    Printer& printer = Current();
    if (!printer.sheets) printer.sheets = CupsPrinterSheets(printer.name, printer.standard.layout);
    return *printer.sheets;
}

void CupsPrinterPort::UseSheet(const PrinterSheet& sheet) {
    Printer& printer = Current();
    if (sheet == Sheets().standard) {
        printer.defaults = printer.standard;
        return;
    }
    std::optional<CupsPrinterDefaults> onSheet = CupsPrinterDefaultsOf(printer.name, &sheet);
    if (!onSheet) throw AppError(PrinterNotFoundMessage(printer.name));
    printer.defaults = std::move(*onSheet);
}

void CupsPrinterPort::BeginJob() {
    const CupsPrinterDefaults& printer = Current().defaults;
    if (job_) AbortJob();
    auto job = std::make_unique<Job>();
    if (!job->folder.isValid()) throw AppError(JobFailedMessage());
    job->pdf.setResolution(printer.dpi);
    job->pdf.setPageLayout(printer.layout);  // the page's origin is the printable area's corner
    job->pdf.setTitle(title_);
    if (!job->painter.begin(&job->pdf)) throw AppError(JobFailedMessage());
    page_.SetPainter(&job->painter);
    job_ = std::move(job);
}

void CupsPrinterPort::EndJob() {
    if (!job_) return;
    std::unique_ptr<Job> job = std::move(job_);
    page_.SetPainter(nullptr);
    if (!job->painter.end()) throw AppError(JobFailedMessage());
    // A system that holds as many jobs as it may is asked again each second until it takes the
    // page, so that a long run to a slow printer loses no slip.
    QElapsedTimer waited;
    for (;;) {
        try {
            lastJobId_ = CupsSubmitPage(printer_->name, job->Path(), title_, printer_->defaults.paperKey);
            return;
        } catch (const PrintSystemFull&) {
            if (!waited.isValid()) waited.start();
        }
        const QDeadlineTimer retry(1000);
        do {
            if (!ReportWait(int(waited.elapsed() / 1000)))
                throw AppError(QStringLiteral("印刷システムの空きを待つのを中止しました（この伝票は印刷していません）"));
            QThread::msleep(100);
        } while (!retry.hasExpired());
    }
}

void CupsPrinterPort::AbortJob() {
    if (!job_) return;
    page_.SetPainter(nullptr);
    job_->painter.end();
    job_.reset();  // the page's file goes with its folder
}

void CupsPrinterPort::DrawImage(int x, int y, const QImage& image) {
    if (!job_) return;
    job_->painter.drawImage(QPoint(x, y), image);
}

bool CupsPrinterPort::ChoosePrinterInDialog() {
    throw AppError(QStringLiteral("印刷ダイアログはこのプログラムでは使えません"));
}

std::unique_ptr<PrinterPort> RoutedCupsPrinters(std::function<QString()> settingsPath) {
    return std::make_unique<RoutedPrinterPort>(std::make_unique<CupsPrinterPort>(), std::move(settingsPath), CupsSubmitRaw);
}
