#include "render/BitmapUtils.h"

#include "render/ShrinkRows.h"
#include "shell/AppError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The source pixels one destination pixel covers along one axis, with their weights: the
// length of the overlap of [v0, v1] with each pixel [i, i + 1].
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> Spans(int destSize, double scale) {
    std::vector<Span> spans(destSize);
    for (int d = 0; d < destSize; ++d) {
        const double v0 = d * scale;
        const double v1 = (d + 1) * scale - 0.000001;  // keeps the end inside the last pixel touched
        Span& span = spans[d];
        span.first = static_cast<int>(std::floor(v0));
        for (int i = span.first; i <= static_cast<int>(std::floor(v1)); ++i) {
            const bool startsBefore = v0 < i, endsAfter = v1 > i + 1;
            span.weights.push_back(startsBefore ? (endsAfter ? 1 : v1 - i) : (endsAfter ? (i + 1) - v0 : v1 - v0));
        }
    }
    return spans;
}

int MostTaps(const std::vector<Span>& spans) {
    size_t most = 1;
    for (const Span& s : spans) most = std::max(most, s.weights.size());
    return static_cast<int>(most);
}

// The horizontal side of the work, laid out per channel: lane i = 3 x + c of a destination
// row is one independent sum, and its tap k reads source column Column(k)[x] with weight
// Weight(k)[i]. Spans shorter than the longest are padded with zero weights, which add exactly
// +0 to a sum and so change nothing.
class Columns {
public:
    Columns(int sourceWidth, int destWidth, double scale) : destWidth_(destWidth) {
        const std::vector<Span> spans = Spans(destWidth, scale);
        taps_ = MostTaps(spans);
        lanes_ = (3 * destWidth + kMostLanesAtOnce - 1) / kMostLanesAtOnce * kMostLanesAtOnce;
        columns_.assign(static_cast<size_t>(taps_) * destWidth, 0);
        weights_.assign(static_cast<size_t>(taps_) * lanes_, 0.0);
        for (int x = 0; x < destWidth; ++x) {
            const Span& s = spans[x];
            for (int k = 0; k < taps_; ++k) {
                const bool real = k < static_cast<int>(s.weights.size());
                columns_[static_cast<size_t>(k) * destWidth + x] = std::clamp(s.first + k, 0, sourceWidth - 1);
                for (int c = 0; c < 3; ++c) weights_[static_cast<size_t>(k) * lanes_ + 3 * x + c] = real ? s.weights[k] : 0.0;
            }
        }
    }

    int taps() const { return taps_; }
    int lanes() const { return lanes_; }
    int destWidth() const { return destWidth_; }
    const double* Weight(int k) const { return weights_.data() + static_cast<size_t>(k) * lanes_; }
    const int* Column(int k) const { return columns_.data() + static_cast<size_t>(k) * destWidth_; }

private:
    int destWidth_;
    int taps_ = 0;
    int lanes_ = 0;
    std::vector<int> columns_;
    std::vector<double> weights_;
};

// Source rows spread out to the lanes of Columns (tap after tap); the last few are kept
// because neighbouring destination rows share source rows.
class SpreadRows {
public:
    SpreadRows(const Columns& columns, const QImage& source, int slotCount)
        : columns_(columns), source_(source), slots_(slotCount),
          rowSize_(static_cast<size_t>(columns.taps()) * columns.lanes() + 4), data_(rowSize_ * slotCount, 0),
          tags_(slotCount, -1) {}

    const uchar* Row(int sourceRow) {
        const int slot = sourceRow % slots_;
        uchar* row = data_.data() + rowSize_ * slot;
        if (tags_[slot] != sourceRow) {
            Spread(sourceRow, row);
            tags_[slot] = sourceRow;
        }
        return row;
    }

private:
    void Spread(int sourceRow, uchar* row) {
        // Four bytes move per pixel, the fourth overwritten by the next pixel. Only the image's
        // very last row may end without a spare byte after it; that one is read from a copy.
        const size_t rowBytes = 3 * static_cast<size_t>(source_.width());
        const uchar* pixels = source_.constScanLine(sourceRow);
        if (sourceRow == source_.height() - 1 && static_cast<size_t>(source_.bytesPerLine()) <= rowBytes) {
            lastRow_.assign(pixels, pixels + rowBytes);
            lastRow_.push_back(0);
            pixels = lastRow_.data();
        }
        const int width = columns_.destWidth();
        for (int k = 0; k < columns_.taps(); ++k) {
            const int* column = columns_.Column(k);
            uchar* lane = row + static_cast<size_t>(k) * columns_.lanes();
            for (int x = 0; x < width; ++x) std::memcpy(lane + 3 * x, pixels + 3 * column[x], 4);
        }
    }

    const Columns& columns_;
    const QImage& source_;
    int slots_;
    size_t rowSize_;
    std::vector<uchar> data_;
    std::vector<int> tags_;
    std::vector<uchar> lastRow_;
};

}  // namespace

QImage ShrinkBitmap(const QImage& source, int width, int height) {
    return ShrinkBitmap(source, width, height, BestVectorUnit());
}

QImage ShrinkBitmap(const QImage& source, int width, int height, VectorUnit unit) {
    const int sw = source.width(), sh = source.height();
    if (sw <= 0 || sh <= 0) throw AppError(QStringLiteral("アサートの失敗"));
    if (width <= 0 || height <= 0)
        throw AppError(QStringLiteral("縮小画像の大きさが正しくありません（幅 %1、高さ %2）").arg(width).arg(height));

    const float area = static_cast<float>(static_cast<double>(sw) * sh / width / height);
    const double sx = static_cast<double>(sw) / width;
    const double sy = static_cast<double>(sh) / height;

    QImage dest(width, height, QImage::Format_BGR888);
    if (dest.isNull()) throw std::bad_alloc();
    const QImage working = source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
    if (working.isNull()) throw std::bad_alloc();

    const Columns columns(sw, width, sx);
    const std::vector<Span> rowSpans = Spans(height, sy);
    SpreadRows spread(columns, working, MostTaps(rowSpans));
    std::vector<uchar> out(columns.lanes());
    std::vector<const uchar*> rows;
    for (int y = 0; y < height; ++y) {
        const Span& span = rowSpans[y];
        rows.clear();
        for (int j = 0; j < static_cast<int>(span.weights.size()); ++j) rows.push_back(spread.Row(span.first + j));
        RowJob job{columns.taps(), columns.lanes(), columns.Weight(0), rows.data(), span.weights.data(),
                   static_cast<int>(rows.size()), area, false, out.data()};
        if (!SumRow(job, unit)) {
            job.exact = true;
            SumRow(job, unit);
        }
        std::memcpy(dest.scanLine(y), out.data(), 3 * static_cast<size_t>(width));
    }
    return dest;
}
