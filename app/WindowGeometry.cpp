#include "app/WindowGeometry.h"

#include <algorithm>

QPoint CentredPosition(const QSize& screen, const QSize& window) {
    // Integer division truncates toward zero, also for a window wider than the screen.
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

QSize SteppedWindowSize(const QSize& proposed) {
    return {proposed.width() / kWindowSizeStep * kWindowSizeStep, proposed.height() / kWindowSizeStep * kWindowSizeStep};
}

QRect FittedToArea(const QRect& frame, const QRect& available) {
    const QSize size = frame.size().boundedTo(available.size());
    const int left = std::clamp(frame.left(), available.left(), available.left() + available.width() - size.width());
    const int top = std::clamp(frame.top(), available.top(), available.top() + available.height() - size.height());
    return {QPoint(left, top), size};
}

QSize StepBase(const QSize& size) { return size - SteppedWindowSize(size); }

QSize LowestSizeOnSteps(const QSize& minimum, const QSize& base) {
    const auto up = [](int low, int from) { return low + ((from - low) % kWindowSizeStep + kWindowSizeStep) % kWindowSizeStep; };
    return {up(minimum.width(), base.width()), up(minimum.height(), base.height())};
}

QPoint CentredWithinArea(const ScreenRects& screen, const QSize& window) {
    const QPoint centred = screen.whole.topLeft() + CentredPosition(screen.whole.size(), window);
    return FittedToArea(QRect(centred, window), screen.available).topLeft();
}
