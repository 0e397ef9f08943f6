#include "printing/PrinterJobs.h"

#include "base/AppError.h"
#include "delivery/DeliveryChain.h"
#include "printing/PrintCorrection.h"
#include "printing/PrinterSelection.h"
#include "printing/PrinterSheets.h"
#include "receipt/ReceiptChain.h"
#include "receipt/ReceiptNotes.h"
#include "render/BitmapUtils.h"
#include "render/DrawingSurface.h"
#include "render/PrinterPort.h"
#include "render/Units.h"
#include "session/IssueLog.h"
#include "session/PaperImage.h"
#include "session/Session.h"

namespace {

const QString kReceiptJobTitle = QStringLiteral("トバロ領収書_PRINTER-SPOOL");
const QString kReceiptPrinting = QStringLiteral("領収書 印刷中");
const QString kReceiptPrinted = QStringLiteral("領収書を印刷しました");
const QString kReceiptNotPrinted = QStringLiteral("領収書は印刷しませんでした");
const QString kDeliveryJobTitle = QStringLiteral("トバロ配送伝票_PRINTER-SPOOL");
const QString kDeliveryPrinting = QStringLiteral("配送伝票 印刷中");
const QString kDeliveryPrinted = QStringLiteral("配送伝票を印刷しました");
const QString kDeliveryNotPrinted = QStringLiteral("配送伝票は印刷しませんでした");

// Puts the primitives back on the preview, also when the chain failed.
void ReturnToPreview(Session& session, const PrintRun& run) {
    RenderContext& render = session.render;
    render.PrintingFlag = kPreviewSurface;
    render.printerPage = nullptr;
    render.correction = {};
    if (run.textFramesOff) render.TextFramesFlag = session.controls.Checked(QStringLiteral("CheckBox1")) ? 1 : 0;
}

// Shows a run's status while it lasts; a run that fails puts back what the status bar said
// before, so that it never tells of printing that is no longer going on.
class RunStatus {
public:
    RunStatus(Session& session, const QString& text)
        : session_(session), before_(session.controls.Text(QStringLiteral("StatusBar1"))) {
        session_.SetStatus(text);
    }
    RunStatus(const RunStatus&) = delete;
    RunStatus& operator=(const RunStatus&) = delete;
    ~RunStatus() {
        if (!finished_) session_.SetStatus(before_);
    }
    void Finish(const QString& text) {
        session_.SetStatus(text);
        finished_ = true;
    }

private:
    Session& session_;
    QString before_;
    bool finished_ = false;
};

}  // namespace

void RunPrintJob(Session& session, const PrintRun& run, const std::function<void()>& chain) {
    RunPageJob(session, PrinterForRun(session), run, chain);
}

void RunPageJob(Session& session, PrinterPort& port, const PrintRun& run, const std::function<void()>& chain) {
    port.SetJobTitle(run.title);
    RunStatus status(session, run.printingStatus);
    const PrinterDevice device = port.Device();
    const PrintCorrection correction = run.correction ? *run.correction : CurrentCorrection(session);
    port.BeginJob();

    RenderContext& render = session.render;
    render.printer = device;
    render.correction = correction;
    render.printerPage = &port.Page();
    render.PrintingFlag = kPrinterPage;
    if (run.textFramesOff) render.TextFramesFlag = 0;
    try {
        chain();
    } catch (...) {
        ReturnToPreview(session, run);
        port.AbortJob();
        throw;
    }
    ReturnToPreview(session, run);
    port.EndJob();
    status.Finish(run.doneStatus);
}

namespace {

void PrintPageOfKind(Session& session, PrinterPort& port, const QString& kind, std::optional<PrintCorrection> correction) {
    // A slip that must not be drawn is refused before its job opens.
    if (kind == PaperKind::Delivery) {
        CheckDeliveryCanBeDrawn(session);
        RunPageJob(session, port, {kDeliveryJobTitle, kDeliveryPrinting, kDeliveryPrinted, false, correction},
                   [&session] { PreviewDeliverySlip(session); });
    } else {
        CheckReceiptCanBeDrawn(session);
        RunPageJob(session, port, {kReceiptJobTitle, kReceiptPrinting, kReceiptPrinted, true, correction},
                   [&session] { PreviewReceipt(session); });
    }
}

}  // namespace

void PrintSlipPage(Session& session, PrinterPort& port, std::optional<PrintCorrection> correction) {
    PrintPageOfKind(session, port, session.CurrentPaperKind, correction);
}

// A question before the print answered no: the status bar no longer tells of the job before.
void PrintReceipt(Session& session) {
    PrinterPort* port = PrinterForPaper(session, CurrentCorrection(session));
    if (!port || !IssueThrough(session, port->CurrentPrinterName(),
                               [&] { PrintPageOfKind(session, *port, PaperKind::Receipt, std::nullopt); })) {
        session.SetStatus(kReceiptNotPrinted);
        return;
    }
    // The stamp is put on by hand: the run's own text stays and the reminder follows it.
    const QString stamp = StampDutyNotice(session);
    if (!stamp.isEmpty()) session.SetStatus(kReceiptPrinted + QStringLiteral("　") + stamp);
}

void PrintDeliverySlip(Session& session) {
    PrinterPort* port = PrinterForPaper(session, CurrentCorrection(session));
    if (!port || !IssueThrough(session, port->CurrentPrinterName(),
                               [&] { PrintPageOfKind(session, *port, PaperKind::Delivery, std::nullopt); }))
        session.SetStatus(kDeliveryNotPrinted);
}

void PrintPreviewImage(Session& session) {
    PrinterPort& port = PrinterForRun(session);
    port.SetJobTitle(kReceiptJobTitle);
    RunStatus status(session, kReceiptPrinting);
    const PrinterDevice device = port.Device();
    port.BeginJob();
    try {
        if (session.pictWidth <= 0 || session.pictHeight <= 0) throw AppError(QStringLiteral("印字イメージがありません"));
        const int width = device.physicalWidth;
        const int height = ReducedHeight(session.pictWidth, session.pictHeight, width);
        port.DrawImage(0, 0, ShrinkBitmap(session.preview.Image(), width, height));
        DrawingSurface& page = port.Page();
        page.TextOut(0, 0, QStringLiteral("TEST MODE"));
        page.MoveTo(0, 0);
        page.LineTo(1000, 1000);
    } catch (...) {
        // What was drawn is sent all the same; the first failure is the one to show.
        try {
            port.EndJob();
        } catch (const AppError&) {
        }
        throw;
    }
    port.EndJob();
    status.Finish(kReceiptPrinted);
}

void PrintFrame(Session& session) {
    if (!session.printer) throw AppError(NoPrinterMessage());
    PrinterPort& port = *session.printer;
    if (!port.ChoosePrinterInDialog()) return;
    const PrinterDevice device = port.Device();
    port.BeginJob();
    try {
        port.Page().Rectangle(0, 0, MmToPrinterDots(device, 146), MmToPrinterDots(device, 103));
    } catch (...) {
        port.AbortJob();
        throw;
    }
    port.EndJob();
}
