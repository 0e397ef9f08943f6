#pragma once

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

// The lines printed on a scanned form (the edges of boxes, the form's rules): runs of dark dots
// along a row or a column, long enough not to be letters' strokes.

struct FoundLine {
    int at = 0;    // the row of a horizontal line, the column of a vertical one
    int from = 0;  // its first dot along the line
    int to = 0;    // its last dot
};

struct FoundLines {
    std::vector<FoundLine> horizontal;  // by row, then by first dot
    std::vector<FoundLine> vertical;    // by column, then by first dot
};

// Dots darker than `darkBelow` (0..255 of the mean of the three channels) in runs of at least
// `minRun` dots. A line drawn several dots thick is found once for each of its rows (columns).
FoundLines FindLines(const QImage& scan, int minRun = 24, int darkBelow = 128);

// How far to move `rect` further than `moved` (dots) so that one of its edges lies on a found
// line within `reach` dots: the nearest line along each axis, and only a line that runs beside
// the edge (overlaps the rectangle's extent). Nothing changes on an axis without such a line.
QPoint SnapToLines(const QRect& rect, const QPoint& moved, const FoundLines& lines, int reach = 4);
