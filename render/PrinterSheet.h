#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>

#include <optional>

// The sheets a printer takes, as its port tells them.

// One sheet, in millimetres.
struct PrinterSheet {
    QString key;  // as the print system names it; empty for one of the printer's custom sizes
    QSizeF mm;
    bool operator==(const PrinterSheet&) const = default;
};

struct PrinterSheets {
    PrinterSheet standard;         // the sheet the printer uses unless a job asks for another
    QVector<PrinterSheet> fixed;   // every fixed sheet it offers
    // The range of custom sizes it takes, where it takes any.
    std::optional<QSizeF> customMin;
    std::optional<QSizeF> customMax;
};
