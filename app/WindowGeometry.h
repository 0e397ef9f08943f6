#pragma once

#include <QPoint>
#include <QSize>

// Top-left corner that centres a window on a screen, in whole pixels rounded toward zero; a
// window larger than the screen gets a negative position.
QPoint CentredPosition(const QSize& screen, const QSize& window);

// While the user drags the window's border its size goes in steps of this many pixels.
inline constexpr int kWindowSizeStep = 16;
// The narrowest the main window may become.
inline constexpr int kMinimumWindowWidth = 730;
// Room below the status bar that the lowest window keeps.
inline constexpr int kWindowHeightMargin = 10;
