#include "app/WindowGeometry.h"

QPoint CentredPosition(const QSize& screen, const QSize& window) {
    // Integer division truncates toward zero, also for a window wider than the screen.
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}
