#pragma once

#include "render/RenderContext.h"

#include <QString>
#include <QVector>

struct Session;
struct CorrectionTexts;

// The calibration sheet ("テスト印字") of the selected paper, drawn in the paper's own millimetres
// through the drawing primitives, so that it lands on the sheet exactly as a receipt or slip
// would: millimetre rulers along the top and left, a cross at every item of the layout, and the
// paper's name and the correction in small text.

// A layout item's position, named by its key without the axis ("ATENA", "TO-POSTCODE").
struct LayoutMark {
    QString name;
    double x = 0;
    double y = 0;
};
// Every item position of the selected paper's layout; pairs that are both 0 (not given) are left
// out. Rows of numbered positions ("-X1", "-X2" …) share their row's y.
QVector<LayoutMark> LayoutMarks(const Session& session);

// Draws the sheet on the current target.
void DrawTestSheet(Session& session, const PrintCorrection& correction);

// "テスト印字": validates the typed correction and prints the sheet with it on the listed printer.
void PrintTestSheet(Session& session, const CorrectionTexts& texts);
