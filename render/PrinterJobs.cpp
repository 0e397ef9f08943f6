/*
 * Sends one composition chain to the printer in place of the preview, and prints a bare frame to
 * check a printer's placement. RunPrintJob opens the job and points the shared session.render at
 * the printer page, so every primitive the chain calls draws there. Whether the chain finishes or
 * throws, ReturnToPreview puts the context back on the preview before the job is closed or
 * aborted. PrintFrame works on the port alone and leaves the render context untouched.
 */
#include "render/PrinterJobs.h"

#include "render/DrawingSurface.h"
#include "render/PrinterPort.h"
#include "render/PrinterSelection.h"
#include "render/Units.h"
#include "shell/AppError.h"
#include "shell/Session.h"

namespace {

// Puts the primitives back on the preview, also when the chain failed.
void ReturnToPreview(Session& session, const PrintRun& run) {
    RenderContext& render = session.render;
    render.PrintingFlag = kPreviewSurface;
    render.printerPage = nullptr;
    // Only a run that switched text frames off gives them back, and it takes their state from the
    // CheckBox1 control.
    if (run.textFramesOff) render.TextFramesFlag = session.controls.Checked(QStringLiteral("CheckBox1")) ? 1 : 0;
}

}  // namespace

void RunPrintJob(Session& session, const PrintRun& run, const std::function<void()>& chain) {
    PrinterPort& port = PrinterForRun(session);
    port.SetJobTitle(run.title);
    session.SetStatus(run.printingStatus);
    // The device values are read before BeginJob, so a missing printer throws before any job is
    // open.
    const PrinterDevice device = port.Device();
    port.BeginJob();

    RenderContext& render = session.render;
    render.printer = device;
    render.printerPage = &port.Page();
    render.PrintingFlag = kPrinterPage;
    if (run.textFramesOff) render.TextFramesFlag = 0;
    try {
        chain();
    } catch (...) {
        // The context is restored before AbortJob, so it is back on the preview even if aborting
        // throws too.
        ReturnToPreview(session, run);
        port.AbortJob();
        throw;
    }
    ReturnToPreview(session, run);
    port.EndJob();
    session.SetStatus(run.doneStatus);
}

void PrintFrame(Session& session) {
    if (!session.printer) throw AppError(NoPrinterMessage());
    PrinterPort& port = *session.printer;
    // A cancelled dialog ends quietly, with no job opened.
    if (!port.ChoosePrinterInDialog()) return;
    const PrinterDevice device = port.Device();
    port.BeginJob();
    try {
        // An outline 146 x 103 mm, converted with the chosen printer's own resolution, from the
        // page's dot origin.
        port.Page().Rectangle(0, 0, MmToPrinterDots(device, 146), MmToPrinterDots(device, 103));
    } catch (...) {
        port.AbortJob();
        throw;
    }
    port.EndJob();
}
