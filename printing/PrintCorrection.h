#pragma once

#include "base/IniFile.h"
#include "render/RenderContext.h"

#include <QString>

struct Session;

// A printer's own correction for one paper ("印字位置の調整"), kept in the settings file in a
// section of its own, one set of keys per printer and paper display name.

// The four values as the user types them: offsets in mm, scales in percent.
struct CorrectionTexts {
    QString offsetX;
    QString offsetY;
    QString scaleX;
    QString scaleY;
};

inline constexpr double kMaxCorrectionOffsetMm = 20;
inline constexpr double kCorrectionOffsetStepMm = 0.1;
inline constexpr double kMaxCorrectionScalePercent = 3;
inline constexpr double kCorrectionScaleStepPercent = 0.05;

// The values of the texts, on their steps; AppError with a message naming the first value that
// is not a number, lies out of range or off its step.
PrintCorrection ParseCorrection(const CorrectionTexts& texts);
// Shortest decimal texts with "." ("1.5", "-0.3", "0").
CorrectionTexts FormatCorrection(const PrintCorrection& correction);

inline const QString kCorrectionSection = QStringLiteral("PrintCorrection");
// The key prefix of one printer and paper: both names percent-encoded from UTF-8, every byte but
// a-z 0-9 - . _ ~ as %XX with upper-case hex, joined by "/". Letters of either case are thus
// told apart although keys match without regard to case, and no name can break a key line.
QString CorrectionKeyPrefix(const QString& printerName, const QString& paperName);
// The key prefix of a printer's own keys, the same for all its papers: its encoded name and "/".
QString PrinterKeyPrefix(const QString& printerName);
// The settings file that holds the printers' keys; AppError when it cannot be read.
IniFile ReadPrinterSettings(const QString& settingsPath);

// The stored correction; zero when the file, section or keys are missing. AppError when the file
// cannot be read or a stored value is not a valid correction.
PrintCorrection ReadCorrection(const QString& settingsPath, const QString& printerName, const QString& paperName);
// Writes the four keys, keeping everything else in the file; AppError when it cannot be written.
void StoreCorrection(const QString& settingsPath, const QString& printerName, const QString& paperName,
                     const PrintCorrection& correction);

// The printer and paper that a correction of this session belongs to: the printer named in the
// printer list and the paper selected in the paper selector.
struct CorrectionTarget {
    QString printerName;
    QString paperName;
};
// AppError when there is no printer or no paper.
CorrectionTarget CurrentCorrectionTarget(const Session& session);

// The stored correction of the current printer and paper; zero while there is no settings file
// path, printer or paper to look it up by.
PrintCorrection CurrentCorrection(const Session& session);
// "保存" of the dialog: stores the typed values for the current printer and paper.
void SaveCorrection(Session& session, const CorrectionTexts& texts);
