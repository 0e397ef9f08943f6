/*
 * Reports only the current printer's whole sheet, unnamed, in millimetres, with no fixed sheets
 * and no custom range.
 */
#include "render/PrinterPort.h"

#include "render/Units.h"

PrinterSheets PrinterPort::Sheets() {
    const PrinterDevice device = Device();
    const QSizeF mm(PrinterDotsToMmX(device, device.physicalWidth), PrinterDotsToMmY(device, device.physicalHeight));
    return {{QString(), mm}, {}, std::nullopt, std::nullopt};
}
