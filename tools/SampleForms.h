#pragma once

#include "tools/FormSheet.h"
#include "tools/LayoutFile.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

// Puts a drawing made for the base size of its kind onto a sheet of another size: positions
// follow the sheet, text heights its shorter side. Values are rounded (0.1 mm, heights 0.5 mm)
// before they are drawn or written, so the layout file holds exactly what the sheet shows.
struct Scale {
    double sx = 1;
    double sy = 1;

    double X(double mm) const { return std::round(mm * sx * 10) / 10; }
    double Y(double mm) const { return std::round(mm * sy * 10) / 10; }
    double H(double mm) const { return std::round(mm * std::min(sx, sy) * 2) / 2; }
    QRectF R(double x1, double y1, double x2, double y2) const {
        return QRectF(QPointF(X(x1), Y(y1)), QPointF(X(x2), Y(y2)));
    }
};

// One sample paper: its files, its entry in the paper list, its size and its print colours.
struct PaperDesign {
    QString baseName;     // files forms/<baseName>.jpg and forms/<baseName>.txt
    QString displayName;  // shown in the paper selector
    QString kind;         // "領収書" or "配送伝票"
    double widthMm;
    double heightMm;
    QColor ink;
    QColor tint;
    LayoutEncoding encoding;
    // Receipts: the form prints "￥" before the amount, so the program writes no yen mark.
    bool yenMarkPrinted = false;
    // Receipts: the form prints "令和" before the year, so the year is written as an era year.
    bool eraPrinted = false;
    // Delivery slips: boxes of the cash-on-delivery amount (7 or 6).
    int codBoxes = 7;
};

// The opening of every layout file: what the file is for, the units, "[FORM]" and the print
// offsets. `anchors` says in one line which point of a value the positions fix.
void WriteLayoutHeader(const PaperDesign& design, const QString& anchors, LayoutFile& layout);

// Draw the blank form onto the sheet and write the matching key lines.
void DrawReceipt(const PaperDesign& design, FormSheet& sheet, LayoutFile& layout);
void DrawDeliverySlip(const PaperDesign& design, FormSheet& sheet, LayoutFile& layout);
