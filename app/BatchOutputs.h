#pragma once

#include "app/Batch.h"
#include "base/AppError.h"
#include "printing/EscpPort.h"
#include "printing/PdfPagesPort.h"
#include "printing/PrinterSheets.h"

#include <QSaveFile>

class LedgerIssueLog;

// A slip the issue log declined: issued before, and a run nobody watches prints no reissue.
class AlreadyIssued : public AppError {
public:
    AlreadyIssued() : AppError(QStringLiteral("発行済みのため印刷しませんでした")) {}
};
class PrinterPort;

// The slips as the pages of one PDF file, each the size of its paper, the data where a 180-dpi
// printer puts it; with `withScan` on the paper's scan ("用紙画像つき").
class PdfSlips : public SlipOutput {
public:
    PdfSlips(const QString& path, bool withScan) : pdf_(path), path_(path), withScan_(withScan) {}
    void PaperSelected(Session& session) override;
    PrinterDevice Device(Session&) override { return pdf_.Device(); }
    // The paper's own millimetres: a printer's correction belongs to that printer.
    PrintCorrection Correction(Session&) override { return {}; }
    // The page as the dry run composed it (the device is this file's). Each page's row waits
    // until the file is in place: a run that stops before records none.
    void Print(Session& session, const QString& face, const MeasuringPort& measured) override;
    // Puts the file in place, then records its slips in the issue ledger, all in one step; AppError
    // when no page was printed, a page was spoiled or the slips could not be recorded. A file that
    // cannot be written records none of its slips, now or with a later file.
    void Finish() override;

private:
    PdfPagesPort pdf_;
    QString path_;
    bool withScan_;
    LedgerIssueLog* log_ = nullptr;
};

// One JPEG file per slip in a folder, as the window's "画像保存" writes the preview: the scan
// with the data on it. Files are numbered in the order of the slips, so that none replaces another.
class JpegSlips : public SlipOutput {
public:
    explicit JpegSlips(const QString& folder) : folder_(folder) {}
    void PaperSelected(Session&) override {}
    // The dry run measures as on a page of the paper at 180 dpi, as the PDF's.
    PrinterDevice Device(Session& session) override;
    PrintCorrection Correction(Session&) override { return {}; }
    void Print(Session& session, const QString& face, const MeasuringPort& measured) override;

private:
    QString folder_;
    int written_ = 0;
};

// Each slip one job on a printer of the system, with the correction stored for that printer and
// the paper in the settings file, on the printer's sheet that holds the paper. A slip whose paper
// no sheet holds is refused with what falls off, unless `allowCut`.
class PrinterSlips : public SlipOutput {
public:
    // AppError when the system has no printer of that name.
    PrinterSlips(PrinterPort& port, const QString& printer, bool allowCut);
    void PaperSelected(Session& session) override;
    PrinterDevice Device(Session&) override;
    PrintCorrection Correction(Session& session) override;
    void Print(Session& session, const QString& face, const MeasuringPort& measured) override;

private:
    PrinterPort& port_;
    QString printer_;
    bool allowCut_;
    SheetFit sheet_;  // of the selected paper
};

// The slips as one file of ESC/P bytes at 180 dots per inch, each a page ended by a form feed,
// as a 24-pin passbook printer takes them: drawn and recorded in the issue ledger as the slips of
// a printer named "ESC/P" (with its correction, where the settings keep one).
class EscpFileSlips : public SlipOutput {
public:
    // AppError when the file cannot be opened for writing.
    explicit EscpFileSlips(const QString& path);
    void PaperSelected(Session& session) override { slips_.PaperSelected(session); }
    PrinterDevice Device(Session& session) override { return slips_.Device(session); }
    PrintCorrection Correction(Session& session) override { return slips_.Correction(session); }
    void Print(Session& session, const QString& face, const MeasuringPort& measured) override {
        slips_.Print(session, face, measured);
    }
    // Puts the file in place of any file of that name; AppError when no slip was written or the
    // file cannot be completed.
    void Finish() override;

    static const QString kPrinterName;

private:
    QString path_;
    QSaveFile file_;
    int pages_ = 0;
    EscpPort port_;
    PrinterSlips slips_;
};
