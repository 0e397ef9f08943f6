#pragma once

#include "printing/PrinterPort.h"
#include "render/PainterSurface.h"

// A printer that takes whole jobs and puts nothing on paper: its page measures text as a real
// page of the same device would and draws nothing. A print run on it meets every refusal and
// failure the real run would, before anything is spent on the real output.
class MeasuringPort : public PrinterPort {
public:
    // The device of the following jobs (the real output's, so that every measure is its own).
    void SetDevice(const PrinterDevice& device) { device_ = device; }

    QStringList PrinterNames() override { return {CurrentPrinterName()}; }
    QString CurrentPrinterName() override { return QStringLiteral("measure"); }
    void SelectPrinter(const QString&) override {}
    PrinterDevice Device() override { return device_; }
    DrawingSurface& Page() override { return page_; }
    void SetJobTitle(const QString&) override {}
    void BeginJob() override;
    void EndJob() override { jobOpen_ = false; }
    void AbortJob() override { jobOpen_ = false; }
    bool JobOpen() const override { return jobOpen_; }
    void DrawImage(int, int, const QImage&) override {}
    bool ChoosePrinterInDialog() override { return false; }

private:
    PrinterDevice device_;
    PainterSurface page_;  // never given a painter
    bool jobOpen_ = false;
};
