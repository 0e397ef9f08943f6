#include "render/FitWindow.h"

namespace {

// Either button first puts back a width the other (or itself) saved.
bool Restore(int& savedFormWidth, WindowChange& change) {
    if (savedFormWidth == 0) return false;
    change.width = savedFormWidth;
    savedFormWidth = 0;
    return true;
}

}  // namespace

WindowChange FitToHeight(int& savedFormWidth, const WindowSizes& sizes, int pictWidth, int pictHeight) {
    WindowChange change;
    if (Restore(savedFormWidth, change)) return change;
    savedFormWidth = sizes.width;
    // Without a paper image there are no proportions to follow.
    change.width = pictHeight > 0 ? (sizes.panel7Height - sizes.panel11Height) * pictWidth / pictHeight + sizes.panel7Width + 25
                                  : sizes.width;
    return change;
}

WindowChange FitToWidth(int& savedFormWidth, const WindowSizes& sizes) {
    WindowChange change;
    if (Restore(savedFormWidth, change)) return change;
    savedFormWidth = sizes.width;
    change.width = sizes.screenWidth - sizes.left;
    const int column = sizes.panel7Height - sizes.panel11Height;
    if (column < sizes.image2Height) change.outerHeight = column - sizes.statusBarHeight;
    return change;
}
