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
};
