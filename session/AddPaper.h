#pragma once

#include "layout/PaperList.h"
#include "render/Units.h"

#include <QImage>
#include <QString>

#include <optional>

// A new paper form from a scan: the scan at 180 dots per inch beside the other papers' scans, a
// layout file started from a sample layout of its kind, and its line in the paper list.

struct PaperScan {
    QImage image;             // as read
    double dotsPerInch = 0;   // the file's resolution; kPreviewDpi when it gives none
    double WidthMm() const { return DotsToMm(image.width(), dotsPerInch); }
    double HeightMm() const { return DotsToMm(image.height(), dotsPerInch); }
};

// Reads a JPEG or PNG scan; nothing, and the reason in *error, when it cannot be read.
std::optional<PaperScan> ReadPaperScan(const QString& path, QString* error);

// The scan resampled so that the paper of widthMm x heightMm is 180 dots to the inch.
QImage ScanAtPaperResolution(const QImage& image, double widthMm, double heightMm);

struct NewPaper {
    QString displayName;
    QString kind;  // PaperKind::Receipt or PaperKind::Delivery
    QImage scan;   // already at 180 dots per inch
};

struct AddedPaper {
    QString error;  // why nothing was added; empty when the three files were written
    PaperEntry entry;
};

// Writes "forms/<name>.jpg" and "forms/<name>.txt" under `baseFolder` (ending with a path
// separator) and adds their line to the paper list at `listPath`, in the list's own encoding and
// line ends. The layout is a copy of the layout of the first paper of the kind in `papers`, its
// "[FORM]" set to the display name. Each file is written completely beside its place first and
// put in place only when all three are; a failure takes back what was put in place, so the
// folder is as it was.
AddedPaper AddPaper(const QString& baseFolder, const QString& listPath, const PaperList& papers,
                    const NewPaper& paper);
