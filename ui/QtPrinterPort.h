#pragma once

#include "render/PainterSurface.h"
#include "render/PrinterPort.h"
#include "ui/CupsPrinters.h"

#include <QElapsedTimer>
#include <QPageLayout>

#include <memory>
#include <optional>

class QPrinter;
class QPrinterInfo;

// The printers of the system through Qt Print Support, over CUPS on Linux. A printer is used
// with its own default settings: its default paper and its own default resolution, read from
// CUPS, so that a 180-dpi printer gets pages of 180-dpi dots. The page of a job is drawn into a
// PDF file of our own and handed to the system only when the job ends well.
class QtPrinterPort : public PrinterPort {
public:
    QtPrinterPort();
    ~QtPrinterPort() override;

    QStringList PrinterNames() override;
    // Until a printer is selected: the system's default printer, or its first one.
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
    bool ChoosePrinterInDialog() override;

    // The system's id of the job sent last; 0 before any.
    int LastJobId() const { return lastJobId_; }

private:
    struct Job;

    void Use(const QPrinterInfo& info);
    QPrinter& Current();
    const CupsPrinterList& Listed();

    // The system's printers as last read. A reading stands for a moment: the start-up and each
    // print run ask for the list several times in a row, and each reading is a round of requests
    // to the print system that grows with the number of printers.
    CupsPrinterList listed_;
    QElapsedTimer listedAt_;

    QString name_;                       // the current printer
    std::unique_ptr<QPrinter> printer_;  // its settings, read when it is first used
    // The sheet of the jobs where it is not the printer's default: its page and its name in CUPS.
    struct Sheet {
        QPageLayout layout;
        QString key;
    };
    std::optional<Sheet> sheet_;
    std::unique_ptr<Job> job_;
    PainterSurface page_;
    QString title_;
    int lastJobId_ = 0;
};
