/*
 * Implements the batch outputs: a PDF that replays each dry run and holds its ledger rows until
 * the file is written, numbered JPEGs drawn from the preview, printer jobs checked against the
 * paper's sheet, and an ESC/P save file that reuses the printer path through its own port.
 * PaperSelected, called when the paper changes, sets the PDF's paper image and the printer's sheet
 * that Print then uses.
 */
#include "app/BatchOutputs.h"

#include "app/LedgerStartUp.h"
#include "base/AppError.h"
#include "delivery/DeliveryChain.h"
#include "layout/PaperList.h"
#include "ledger/LedgerIssueLog.h"
#include "printing/PrintCorrection.h"
#include "printing/PrinterJobs.h"
#include "receipt/ReceiptChain.h"
#include "render/Jpeg.h"
#include "render/PrinterPort.h"
#include "session/IssueLog.h"
#include "session/PaperImage.h"

#include <QDir>

void PdfSlips::PaperSelected(Session& session) {
    pdf_.SetPaper(session.appFolder + session.papers[session.SelectedPaper()].imagePath, withScan_);
}

void PdfSlips::Print(Session& session, const QString& face, const MeasuringPort& measured) {
    log_ = LedgerLog(session);
    // A Prepare that declines becomes AlreadyIssued, which Batch::Print turns into a skip or a
    // refusal.
    if (log_ && !log_->Prepare(session, QStringLiteral("PDF"))) throw AlreadyIssued();
    pdf_.Page().SetFontFace(face);
    try {
        measured.Replay(pdf_);
    } catch (...) {
        if (log_) log_->Dropped(session);
        throw;
    }
    // Held, not recorded: the row waits for Finish, so a file never written records no slip.
    if (log_) log_->Hold(session);
}

void PdfSlips::Finish() {
    try {
        pdf_.Finish();
    } catch (const AppError&) {
        // No file in place, so the held rows are dropped instead of recorded.
        if (log_) log_->DropHeld();
        throw;
    }
    if (log_) log_->RecordHeld(path_);
}

PrinterDevice JpegSlips::Device(Session& session) {
    return PaperPageDevice(QSize(session.pictWidth, session.pictHeight));
}

void JpegSlips::Print(Session& session, const QString& face, const MeasuringPort&) {
    session.preview.Surface().SetFontFace(face);
    // The preview without the window's box about a postcode that disagrees with its address: the
    // run has already warned of it, and the slip is written as the PDF and the printer print it.
    if (session.CurrentPaperKind == PaperKind::Delivery) PreviewDeliverySlip(session);
    else PreviewReceipt(session);
    // The number is written_ + 1 padded to four digits: the first slip gives 0001_<name>.jpg, so
    // names sort in slip order.
    const QString name = QStringLiteral("%1_%2.jpg").arg(written_ + 1, 4, 10, QLatin1Char('0')).arg(ProposedImageName(session));
    WriteJpeg(session.preview.Image(), QDir(folder_).filePath(name), 60);
    ++written_;
}

PrinterSlips::PrinterSlips(PrinterPort& port, const QString& printer, bool allowCut)
    : port_(port), printer_(printer), allowCut_(allowCut) {
    port_.SelectPrinter(printer_);
}

void PrinterSlips::PaperSelected(Session& session) { sheet_ = UseSheetForPaper(session, port_, Correction(session)); }

PrinterDevice PrinterSlips::Device(Session&) { return port_.Device(); }

PrintCorrection PrinterSlips::Correction(Session& session) {
    if (session.settingsPath.isEmpty()) return {};
    return ReadCorrection(session.settingsPath, printer_, session.papers[session.SelectedPaper()].displayName);
}

void PrinterSlips::Print(Session& session, const QString& face, const MeasuringPort&) {
    // A paper the sheet would cut is refused with the lost items named, unless cutting was
    // allowed.
    if (sheet_.Cut() && !allowCut_) {
        SheetFit fit = sheet_;
        NameLostItems(session, fit);
        throw AppError(SheetCutText(fit));
    }
    port_.Page().SetFontFace(face);
    if (!IssueThrough(session, printer_, [&] { PrintSlipPage(session, port_, Correction(session)); }))
        throw AlreadyIssued();
}

const QString EscpFileSlips::kPrinterName = QStringLiteral("ESC/P");

namespace {

QString CannotWriteEscp(const QString& path, const QString& reason) {
    return QStringLiteral("ESC/Pファイル %1 を書き込めません\r\n(%2)").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

EscpFileSlips::EscpFileSlips(const QString& path)
    : path_(path),
      file_(path),
      port_(kPrinterName, 180,
            [this](const QByteArray& page, const QString&) {
                // A short write stops the run with the file's own error; only whole pages count
                // toward pages_.
                if (file_.write(page) != page.size()) throw AppError(CannotWriteEscp(path_, file_.errorString()));
                ++pages_;
            }),
      slips_(port_, kPrinterName, false) {
    // QSaveFile writes to a temporary file until commit, so a failed run leaves any existing file
    // of that name as it was.
    if (!file_.open(QIODevice::WriteOnly)) throw AppError(CannotWriteEscp(path_, file_.errorString()));
}

void EscpFileSlips::Finish() {
    // With no page written, cancelWriting discards the temporary file instead of putting an empty
    // one in place.
    if (pages_ == 0) {
        file_.cancelWriting();
        throw AppError(QStringLiteral("ESC/Pファイルに出力するページがありません"));
    }
    if (!file_.commit()) throw AppError(CannotWriteEscp(path_, file_.errorString()));
}
