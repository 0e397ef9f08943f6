#pragma once

#include <vector>

// Fitting a row of character boxes from two clicks: the centres of its first and last box.

// How many boxes of the row are in use: up to the last one with a position (a layout may leave
// the last boxes at 0, as six of seven cash-on-delivery boxes); all of them when none has one.
int BoxesInUse(const std::vector<double>& xs);

// The distance from one box's centre to the next: (last - first) / (count - 1).
double BoxPitch(double firstX, double lastX, int count);

// New centres for the boxes in use: the first on `firstX`, the last of them on `lastX`. Gaps that
// differ along the row (a printed hyphen between the third and fourth postcode box) keep their
// proportions; a row without usable positions gets an even pitch. Boxes not in use stay.
std::vector<double> FitBoxes(const std::vector<double>& xs, double firstX, double lastX);
