/*
 * Finds the straight dark runs of a scan in one pass over its rows. Each row tracks the horizontal
 * run it is in, while a per-column array carries each column's open vertical run from row to row.
 * A run shorter than minRun is dropped when it ends. SnapToLines then asks, for each axis, for the
 * found line nearest the moved rectangle's edges.
 */
#include "render/LineFinder.h"

#include <algorithm>
#include <cstdlib>

namespace {

void EndRun(std::vector<FoundLine>& lines, int at, int from, int to, int minRun) {
    if (to - from + 1 >= minRun) lines.push_back({at, from, to});
}

// The nearest shift within reach that puts one of the edges on a line running beside [low, high].
std::optional<int> Nearest(const std::vector<FoundLine>& lines, std::initializer_list<int> edges, int low, int high,
                           int reach) {
    std::optional<int> best;
    for (int edge : edges) {
        // Needs `lines` sorted by `at`: the binary search skips every line before edge - reach.
        auto it = std::lower_bound(lines.begin(), lines.end(), edge - reach,
                                   [](const FoundLine& l, int v) { return l.at < v; });
        for (; it != lines.end() && it->at <= edge + reach; ++it) {
            // A line counts only where its extent overlaps [low, high].
            if (it->to < low || it->from > high) continue;
            const int shift = it->at - edge;
            // On a tie the first shift found stays: edges 10 and 50 with reach 4 and lines at 12
            // and 48 give +2 and -2, and +2 is kept.
            if (!best || std::abs(shift) < std::abs(*best)) best = shift;
        }
    }
    return best;
}

}  // namespace

FoundLines FindLines(const QImage& scan, int minRun, int darkBelow) {
    const QImage image = scan.format() == QImage::Format_BGR888 || scan.format() == QImage::Format_RGB888
                             ? scan
                             : scan.convertToFormat(QImage::Format_BGR888);
    const int width = image.width();
    const int height = image.height();
    // Compares the channel sum against three times the threshold instead of dividing: with 128, a
    // dot is dark when the sum is below 384.
    const int limit = darkBelow * 3;
    FoundLines found;
    std::vector<int> columnStart(size_t(std::max(width, 0)), -1);  // first dark row of each column's run
    for (int y = 0; y < height; ++y) {
        const uchar* p = image.constScanLine(y);
        int rowStart = -1;
        for (int x = 0; x < width; ++x, p += 3) {
            const bool dark = p[0] + p[1] + p[2] < limit;
            if (dark) {
                if (rowStart < 0) rowStart = x;
                if (columnStart[x] < 0) columnStart[x] = y;
            } else {
                if (rowStart >= 0) EndRun(found.horizontal, y, rowStart, x - 1, minRun);
                rowStart = -1;
                if (columnStart[x] >= 0) EndRun(found.vertical, x, columnStart[x], y - 1, minRun);
                columnStart[x] = -1;
            }
        }
        // A run reaching the right edge ends at the last column.
        if (rowStart >= 0) EndRun(found.horizontal, y, rowStart, width - 1, minRun);
    }
    for (int x = 0; x < width; ++x)
        if (columnStart[x] >= 0) EndRun(found.vertical, x, columnStart[x], height - 1, minRun);
    // Horizontal runs already come out by row and then by first dot; vertical runs come out when
    // they end, so they are sorted here.
    std::sort(found.vertical.begin(), found.vertical.end(),
              [](const FoundLine& a, const FoundLine& b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
    return found;
}

QPoint SnapToLines(const QRect& rect, const QPoint& moved, const FoundLines& lines, int reach) {
    const QRect at = rect.translated(moved);
    QPoint snapped = moved;
    // QRect's right() and bottom() are the last dots inside; the edges are one beyond.
    if (auto dx = Nearest(lines.vertical, {at.left(), at.right() + 1}, at.top(), at.bottom(), reach)) snapped.rx() += *dx;
    if (auto dy = Nearest(lines.horizontal, {at.top(), at.bottom() + 1}, at.left(), at.right(), reach))
        snapped.ry() += *dy;
    return snapped;
}
