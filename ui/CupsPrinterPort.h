#pragma once

#include "render/PainterSurface.h"
#include "render/PrinterPort.h"
#include "ui/CupsPrinters.h"

#include <functional>
#include <memory>
#include <optional>

// The printers of the system through libcups alone, for a program without widgets. A printer is
// used with its own default paper, printable area and resolution, read as Qt Print Support reads
// them, so its pages have the same dots as the window's. The page of a job is drawn into a PDF
// file of our own and handed to the system only when the job ends well.
class CupsPrinterPort : public PrinterPort {
public:
    CupsPrinterPort();
    ~CupsPrinterPort() override;

    QStringList PrinterNames() override;
    // Until a printer is selected: the system's default printer, or its first one that has a driver.
    QString CurrentPrinterName() override;
    void SelectPrinter(const QString& name) override;
    PrinterDevice Device() override;
    PrinterSheets Sheets() override;
    void UseSheet(const PrinterSheet& sheet) override;
    DrawingSurface& Page() override { return page_; }
    void SetJobTitle(const QString& title) override { title_ = title; }
    void BeginJob() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobOpen() const override { return job_ != nullptr; }
    void DrawImage(int x, int y, const QImage& image) override;
    // There is no dialog without a window: always AppError.
    bool ChoosePrinterInDialog() override;

    // The system's id of the job sent last; 0 before any.
    int LastJobId() const { return lastJobId_; }

private:
    struct Printer {
        QString name;
        CupsPrinterDefaults standard;  // the printer's own defaults
        CupsPrinterDefaults defaults;  // of its jobs: the standard ones on the sheet in use
        std::optional<PrinterSheets> sheets;  // read when first asked for
    };
    struct Job;

    Printer& Current();

    std::optional<Printer> printer_;
    std::unique_ptr<Job> job_;
    PainterSurface page_;
    QString title_;
    int lastJobId_ = 0;
};

// The system's printers for print runs: each through CUPS as above, or in ESC/P by the program
// when the settings file that `settingsPath` names says so (RoutedPrinterPort).
std::unique_ptr<PrinterPort> RoutedCupsPrinters(std::function<QString()> settingsPath);
