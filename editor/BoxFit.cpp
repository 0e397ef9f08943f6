/*
 * Moves a row of character-box centres between two clicked positions. It keeps uneven gaps when
 * the used boxes run strictly left to right, and spaces them evenly otherwise.
 */
#include "editor/BoxFit.h"

#include <cstddef>

int BoxesInUse(const std::vector<double>& xs) {
    int used = int(xs.size());
    while (used > 0 && xs[std::size_t(used) - 1] == 0) --used;
    return used == 0 ? int(xs.size()) : used;
}

double BoxPitch(double firstX, double lastX, int count) { return count > 1 ? (lastX - firstX) / (count - 1) : 0; }

std::vector<double> FitBoxes(const std::vector<double>& xs, double firstX, double lastX) {
    std::vector<double> fitted = xs;
    const int used = BoxesInUse(xs);
    if (used == 0) return fitted;
    const double oldSpan = xs[std::size_t(used) - 1] - xs[0];
    bool increasing = oldSpan > 0;
    // Any equal or backward step, or a zero span, forces even pitch.
    for (int i = 1; i < used; ++i) increasing = increasing && xs[std::size_t(i)] > xs[std::size_t(i) - 1];
    const double pitch = BoxPitch(firstX, lastX, used);
    for (int i = 0; i < used; ++i)
        fitted[std::size_t(i)] = increasing ? firstX + (xs[std::size_t(i)] - xs[0]) * (lastX - firstX) / oldSpan : firstX + i * pitch;
    return fitted;
}
