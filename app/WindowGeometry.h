#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// A screen's whole rectangle and its available area (the screen without panels and task bars).
struct ScreenRects {
    QRect whole;
    QRect available;
};

// Top-left corner that centres a window on a screen, in whole pixels rounded toward zero; a
// window larger than the screen gets a negative position.
QPoint CentredPosition(const QSize& screen, const QSize& window);

// While the user drags the window's border its size goes in steps of this many pixels.
inline constexpr int kWindowSizeStep = 16;
// The narrowest the main window may become.
inline constexpr int kMinimumWindowWidth = 730;
// Room below the status bar that the lowest window keeps.
inline constexpr int kWindowHeightMargin = 10;

// A size the user drags the window to, each side rounded down to a multiple of the step
// (1500 x 1000 becomes 1488 x 992).
QSize SteppedWindowSize(const QSize& proposed);

// Window managers size a window in steps from a base size. The base that keeps the program's own
// size exactly as asked (what the steps leave over), and the lowest size at or above `minimum`
// that the steps from that base reach, so the manager never cuts below what the content needs.
QSize StepBase(const QSize& size);
QSize LowestSizeOnSteps(const QSize& minimum, const QSize& base);

// A window's outer rectangle moved, and shrunk where it must, so that it lies within the screen's
// available area (the screen without panels and task bars).
QRect FittedToArea(const QRect& frame, const QRect& available);

// "中央": the window's outer rectangle centred on the screen, then moved, where it must, into the
// available area, so that its title bar never goes above the top edge nor below a panel.
QPoint CentredWithinArea(const ScreenRects& screen, const QSize& window);
