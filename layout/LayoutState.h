#pragma once

// Values that loading a layout sets beside the layout records.

// Print offsets in millimetres from "[COV-X]" and "[COV-Y]" of the definition loaded last,
// whatever its kind; added to every position on the printer page, never on the preview.
struct CoverOffsets {
    double x = 0;
    double y = 0;
};

// How many free texts and free lines the receipt layout has; reset at the start of every load.
struct LayoutCounters {
    int LayoutTextCount = 0;
    int LayoutLineCount = 0;
};
