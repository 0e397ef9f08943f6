#pragma once

#include "render/PrinterSheet.h"
#include "render/RenderContext.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class PrinterPort;
struct Session;

// The sheets a printer can take and the one a paper form is printed on. A form larger than the
// printer's sheet would lose its right or bottom part without a word, so before a print the
// form is put on the smallest sheet the printer offers that holds it, for that job only.

// The sheet a form goes on and what of the form falls off it.
struct SheetFit {
    QSizeF paperMm;      // the paper form
    PrinterSheet sheet;  // the sheet its job uses
    double cutRightMm = 0;   // of the form right of the sheet's edge
    double cutBottomMm = 0;  // of the form below it
    QSizeF keptMm;           // of the form, what the printer prints, from its corner
    QStringList lostItems;   // the captions of the items that reach past it (NameLostItems)
    bool Cut() const { return cutRightMm > 0 || cutBottomMm > 0; }
};

// The sheet for a form of `paperMm` that reaches `extentMm` from the sheet's corner (its size
// with the cover offsets and the printer's correction): the printer's standard sheet when it
// holds the form, else the smallest offered sheet that does (a custom size of whole millimetres
// where the printer takes one; a fixed sheet of the same area first), else the standard sheet
// with what falls off it. A few tenths of a millimetre over an edge are the rounding of sizes.
SheetFit FitSheet(const PrinterSheets& sheets, const QSizeF& paperMm, const QSizeF& extentMm);

// "用紙（200×120 mm）がプリンタの用紙（146×282 mm）に収まりません。右側 54 mm（品名、代引金額…）が印刷され
// ません。" Empty when nothing falls off.
QString SheetCutText(const SheetFit& fit);

// Puts the selected paper on the sheet of the port's current printer that FitSheet picks, for
// the jobs to come; `correction` is the printer's for the paper. What falls off is measured from
// the edge of the printer's printable area, not the sheet's, with the items that reach there.
SheetFit UseSheetForPaper(Session& session, PrinterPort& port, const PrintCorrection& correction);

// The items of the page as it is now that a cut print loses, into fit.lostItems.
void NameLostItems(Session& session, SheetFit& fit);

// The listed printer (PrinterForRun) with the selected paper on the sheet that holds it. When no
// sheet does, the user is asked whether to print all the same; nullptr when the answer is no.
PrinterPort* PrinterForPaper(Session& session, const PrintCorrection& correction);
