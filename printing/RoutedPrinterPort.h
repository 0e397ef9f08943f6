#pragma once

#include "printing/EscpPort.h"
#include "render/PrinterPort.h"

#include <functional>
#include <memory>

// The system's printers, each reached by its "印字方式" in the settings file: through the
// system's own port (its driver), or in ESC/P by the program, sent unchanged to the printer's
// queue or written to the device file the settings name. Printers that only a device file
// reaches are listed after the system's. The method is read again whenever a printer is
// selected, and every print run selects its printer first.
class RoutedPrinterPort : public PrinterPort {
public:
    // Sends one page of ESC/P bytes to the printer's queue unchanged, as one job titled `title`;
    // AppError when the system refuses it.
    using RawSend = std::function<void(const QString& printer, const QByteArray& bytes, const QString& title)>;

    RoutedPrinterPort(PrinterPort& system, std::function<QString()> settingsPath, RawSend raw);
    // The same, owning the system's port.
    RoutedPrinterPort(std::unique_ptr<PrinterPort> system, std::function<QString()> settingsPath, RawSend raw);

    QStringList PrinterNames() override;
    QString CurrentPrinterName() override;
    // AppError when the stored method cannot be read or the printer is unknown.
    void SelectPrinter(const QString& name) override;
    PrinterDevice Device() override { return Active().Device(); }
    PrinterSheets Sheets() override { return Active().Sheets(); }
    void UseSheet(const PrinterSheet& sheet) override { Active().UseSheet(sheet); }
    DrawingSurface& Page() override { return Active().Page(); }
    void SetJobTitle(const QString& title) override;
    void BeginJob() override { Active().BeginJob(); }
    void EndJob() override { Active().EndJob(); }
    void AbortJob() override { Active().AbortJob(); }
    bool JobOpen() const override { return escpActive_ ? escp_.JobOpen() : system_.JobOpen(); }
    void DrawImage(int x, int y, const QImage& image) override { Active().DrawImage(x, y, image); }
    // The system's dialog; the printer chosen there is used through its driver.
    bool ChoosePrinterInDialog() override;
    // Only the system's print queues make a job wait for room.
    void SetWaitReport(WaitReport report) override { system_.SetWaitReport(std::move(report)); }

    // Whether the current printer is spoken to in ESC/P.
    bool Escp() const { return escpActive_; }

private:
    PrinterPort& Active() { return escpActive_ ? static_cast<PrinterPort&>(escp_) : system_; }
    void Activate(bool escp);

    std::unique_ptr<PrinterPort> owned_;
    PrinterPort& system_;
    std::function<QString()> settingsPath_;
    RawSend raw_;
    EscpPort escp_;
    bool escpActive_ = false;
};
