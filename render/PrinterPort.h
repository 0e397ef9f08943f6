#pragma once

#include "render/PrinterSheet.h"
#include "render/RenderContext.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class DrawingSurface;

// The system's printers as the print runs see them. The window layer implements it over the
// platform's print system; tests put a fake in its place. Failures of the system (a printer that
// cannot be opened, a job it refuses) are thrown as AppError with a message for the user.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    // Every printer the system knows, in the system's order.
    virtual QStringList PrinterNames() = 0;
    // The printer the next job goes to; empty while the system has none.
    virtual QString CurrentPrinterName() = 0;
    // Makes the named printer current with its own default settings.
    virtual void SelectPrinter(const QString& name) = 0;
    // Device values of the current printer at its own resolution, on the sheet of its jobs;
    // AppError when there is none.
    virtual PrinterDevice Device() = 0;
    // The sheets the current printer takes; a port that knows of no other has only the sheet
    // Device() tells.
    virtual PrinterSheets Sheets();
    // The sheet of the jobs to come, one of Sheets(), until a printer is selected again; the
    // printer's own settings in the system stay as they are.
    virtual void UseSheet(const PrinterSheet&) {}

    // The page's surface. It lives as long as the port, so its font face, pen and font settings
    // carry from one job to the next; it draws only while a job is open.
    virtual DrawingSurface& Page() = 0;

    // Kept for every later job until set again.
    virtual void SetJobTitle(const QString& title) = 0;
    // Opens a one-page job on the current printer; its page starts empty. AppError when there is
    // no printer or the job cannot be opened.
    virtual void BeginJob() = 0;
    // Sends the page to the printer and closes the job, also when the system refuses it.
    virtual void EndJob() = 0;
    // Closes the job and drops its page: nothing reaches the printer.
    virtual void AbortJob() = 0;
    virtual bool JobOpen() const = 0;

    // Copies the image onto the open page dot for dot, its top-left corner at (x, y).
    virtual void DrawImage(int x, int y, const QImage& image) = 0;

    // The system's print dialog; the printer chosen there becomes current. False when the user
    // cancels it; AppError when the system has no printer.
    virtual bool ChoosePrinterInDialog() = 0;

    // Told several times a second while a job waits for the system to take it (a print system
    // that holds as many jobs as it may takes more once some are printed), with the seconds waited
    // so far. Returning false gives the job up: EndJob throws AppError and nothing is printed.
    using WaitReport = std::function<bool(int seconds)>;
    virtual void SetWaitReport(WaitReport report) { waitReport_ = std::move(report); }

protected:
    bool ReportWait(int seconds) const { return !waitReport_ || waitReport_(seconds); }

private:
    WaitReport waitReport_;
};
