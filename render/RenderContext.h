#pragma once

#include "layout/LayoutState.h"

class DrawingSurface;

// Device values of the selected printer, in its dots (see the printer layer for how they are
// read).
struct PrinterDevice {
    int logPixelsX = 0;       // LOGPIXELSX
    int logPixelsY = 0;       // LOGPIXELSY
    int physicalOffsetX = 0;  // PHYSICALOFFSETX: sheet corner to printable area
    int physicalOffsetY = 0;  // PHYSICALOFFSETY
    int physicalWidth = 0;    // PHYSICALWIDTH: the sheet
    int physicalHeight = 0;   // PHYSICALHEIGHT
    int horzRes = 0;          // HORZRES: the printable area
    int vertRes = 0;          // VERTRES
    int colour = 0;           // 1 monochrome, 2 colour
};

// A printer's own correction for one paper, on top of the layout's cover offsets: the sheet's
// millimetres from its top-left corner are stretched by the scale (percent) and then moved by the
// offset (mm). All zero leaves every dot where the layout alone puts it.
struct PrintCorrection {
    double offsetX = 0;  // mm, to the right
    double offsetY = 0;  // mm, downward
    double scaleX = 0;   // percent
    double scaleY = 0;   // percent
    bool operator==(const PrintCorrection&) const = default;
};

// RenderTarget values of PrintingFlag.
enum RenderTarget : int { kPreviewSurface = 0, kPrinterPage = 1 };

// The switches every drawing primitive reads, owned by the main window.
struct RenderContext {
    int PrintingFlag = kPreviewSurface;
    int TextFramesFlag = 0;
    CoverOffsets cover;
    DrawingSurface* preview = nullptr;      // surface of the full-size preview image
    DrawingSurface* printerPage = nullptr;  // page of the open print job, while one is open
    PrinterDevice printer;                  // values of the printer whose job is open
    PrintCorrection correction;             // of the printer and paper whose job is open
};
