#pragma once

#include "render/RenderContext.h"

#include <QString>

#include <functional>
#include <optional>

class PrinterPort;
struct Session;

struct PrintRun {
    QString title;               // the job's title in the system's print queue
    QString printingStatus;      // status text while the job runs
    QString doneStatus;          // status text once the page is sent
    bool textFramesOff = false;  // keep text frames off the paper; "文字領域" decides again after
    // The printer's correction for the run; the one stored for the printer and paper when none.
    std::optional<PrintCorrection> correction = std::nullopt;
};

// One print run: selects the listed printer, opens a one-page job, runs `chain` with the drawing
// primitives switched to the page and the printer's correction in force, then sends the page. When the chain fails, the job is dropped
// so that nothing half-drawn reaches the paper, and the failure goes on to the caller. Either way
// the switches are back at rest and no job stays open.
void RunPrintJob(Session& session, const PrintRun& run, const std::function<void()>& chain);
// The same on a port of the caller's choosing (a PDF file, a printer named on the command line),
// without selecting the listed printer.
void RunPageJob(Session& session, PrinterPort& port, const PrintRun& run, const std::function<void()>& chain);

// One page of the selected paper's slip on `port`, as "印刷" of its page draws it: the receipt
// without text frames, the delivery slip with them when "文字領域" shows them. The correction is
// the one stored for the listed printer and the paper when none is given.
void PrintSlipPage(Session& session, PrinterPort& port, std::optional<PrintCorrection> correction = std::nullopt);

// "印刷" of the receipt page: the receipt's preview chain once more, on a page of the listed
// printer, without the paper image and without text frames. The page is the printer's sheet that
// holds the paper (UseSheetForPaper); when none does, the user is asked first what falls off.
void PrintReceipt(Session& session);

// "印刷" of the delivery page: the delivery slip's preview chain on a page of the listed printer,
// without the paper image; text frames print when "文字領域" shows them. The sheet as for receipts.
void PrintDeliverySlip(Session& session);

// "イメージ印刷" (developer mode): the preview surface, paper image and all, resized to the
// sheet's width, with a test mark. The page is sent even when drawing it failed part-way.
void PrintPreviewImage(Session& session);

// "描画枠印刷" (developer mode): after the print dialog, the outline of 146 x 103 mm from the
// corner of the printable area, on the printer chosen there.
void PrintFrame(Session& session);
