#include "render/BitmapUtils.h"

#include "base/AppError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// Every destination channel is first estimated in single precision by the kernels. The
// estimate differs from the double-precision sum of the written-out resampling by far less
// than the bound below; where it lies within that bound of a half, the rounding could go
// either way, and that channel is summed again exactly as written out. Everything else rounds
// the same way in both. (This file is built without contracting multiply-adds, so that the
// exact sums round after every product and every addition.)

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

int PaddedToGroup(int count) {
    return (count + kKernelGroup - 1) / kKernelGroup * kKernelGroup;
}

// Storage starting on a cache line, so that the kernels' loads of 16 values from it never
// straddle two lines.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine{64};
    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
    bool operator==(const CacheLineAllocator&) const { return true; }
};
template <typename T>
using LineVector = std::vector<T, CacheLineAllocator<T>>;

// The column spans as the kernels read them: the same number of taps for every column, and
// the same again in groups when the kernels permute (see ColumnGroups). The weights come
// multiplied by `scale`, which saves the kernels a multiplication per sum.
class ColumnTable {
public:
    ColumnTable(const std::vector<Span>& spans, double scale, bool grouped) : taps_(MostTaps(spans)) {
        first_.reserve(spans.size());
        weights_.assign(spans.size() * taps_, 0.0f);
        for (size_t x = 0; x < spans.size(); ++x) {
            first_.push_back(spans[x].first);
            for (size_t k = 0; k < spans[x].weights.size(); ++k) weights_[x * taps_ + k] = static_cast<float>(spans[x].weights[k] * scale);
        }
        for (int pixels = kMostGroupPixels; grouped && pixels >= kFewestGroupPixels && groupPixels_ == 0; --pixels)
            if (GroupsFit(pixels)) BuildGroups(pixels);
    }

    int taps() const { return taps_; }
    ColumnTaps View() const {
        return {taps_, first_.data(), weights_.data(),
                {groupPixels_, oneWindow_, static_cast<int>(groupBase_.size()), groupBase_.data(), groupIndex_.data(), groupWeights_.data()}};
    }

private:
    static constexpr int kMostGroupPixels = 5, kFewestGroupPixels = 3, kWindow = 32;

    int Width() const { return static_cast<int>(first_.size()); }

    // The widest pick of any group past its base, with the first tap only or with all taps.
    int WidestPick(int pixels, bool allTaps) const {
        int widest = 0;
        for (int x = 0; x < Width(); x += pixels) {
            const int last = std::min(x + pixels, Width()) - 1;
            widest = std::max(widest, 3 * (first_[last] - first_[x] + (allTaps ? taps_ - 1 : 0)) + 2);
        }
        return widest;
    }
    bool GroupsFit(int pixels) const { return WidestPick(pixels, false) < kWindow; }

    void BuildGroups(int pixels) {
        groupPixels_ = pixels;
        oneWindow_ = WidestPick(pixels, true) < kWindow;
        for (int x = 0; x < Width(); x += pixels) {
            groupBase_.push_back(3 * first_[x]);
            const size_t at = groupWeights_.size();
            groupWeights_.resize(at + static_cast<size_t>(taps_) * kKernelGroup, 0.0f);
            groupIndex_.resize(at + static_cast<size_t>(taps_) * kKernelGroup, 0);
            for (int lane = 0; lane < kKernelGroup; ++lane) {
                const int column = x + lane / 3;
                if (lane >= 3 * pixels || column >= Width()) continue;
                for (int k = 0; k < taps_; ++k) {
                    const size_t entry = at + static_cast<size_t>(k) * kKernelGroup + lane;
                    groupIndex_[entry] = 3 * (first_[column] - first_[x] + (oneWindow_ ? k : 0)) + lane % 3;
                    groupWeights_[entry] = weights_[static_cast<size_t>(column) * taps_ + k];
                }
            }
        }
    }

    int taps_;
    std::vector<int> first_;
    std::vector<float> weights_;
    int groupPixels_ = 0;
    bool oneWindow_ = false;
    std::vector<int> groupBase_;
    LineVector<int> groupIndex_;
    LineVector<float> groupWeights_;
};

// How far an estimate may lie from the exact quotient. Each estimate is a sum of non-negative
// terms, each rounded at most twice per tap along each axis, plus the single-precision weights
// (the column weights with the scale in them): a relative error below
// (2 (column taps + row taps) + 8) units of 2^-24, on a quotient below 256. The double-precision sums are off by less than 1e-12.
float DoubtLimit(int columnTaps, int rowTaps) {
    const double bound = 256.0 * (2 * (columnTaps + rowTaps) + 8) * std::ldexp(1.0, -24) + 1e-9;
    return static_cast<float>(0.5 - bound);
}

// The written-out resampling for one channel: rows, then columns within a row, each term the
// product of the two weights times the byte, the sum divided by the area and rounded half to even.
uchar ExactChannel(const QImage& source, const Span& row, const Span& column, int channel, float area) {
    double sum = 0;
    for (size_t j = 0; j < row.weights.size(); ++j) {
        const uchar* pixels = source.constScanLine(row.first + static_cast<int>(j));
        for (size_t k = 0; k < column.weights.size(); ++k) {
            const double w = column.weights[k] * row.weights[j];
            sum = sum + w * pixels[3 * (column.first + static_cast<int>(k)) + channel];
        }
    }
    return static_cast<uchar>(std::clamp(std::nearbyint(sum / area), 0.0, 255.0));
}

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
    const std::vector<Span> columnSpans = Spans(width, static_cast<double>(sw) / width);
    const std::vector<Span> rowSpans = Spans(height, static_cast<double>(sh) / height);

    QImage dest(width, height, QImage::Format_BGR888);
    if (dest.isNull()) throw std::bad_alloc();
    const QImage working = source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
    if (working.isNull()) throw std::bad_alloc();

    const ShrinkKernels& kernels = KernelsFor(unit);
    const ColumnTable columns(columnSpans, 1.0 / area, kernels.readsGroups);
    const float limit = DoubtLimit(columns.taps(), MostTaps(rowSpans));
    const int lanes = PaddedToGroup(3 * width + 1) + kKernelGroup;
    // A column's last taps may lie past the source's right edge; their weights are zero and
    // they read the zeros kept there.
    std::vector<float> values(PaddedToGroup(3 * (sw + columns.taps()) + 32), 0.0f);
    std::vector<float> sums(lanes, 0.0f);
    std::vector<uchar> bytes(lanes);
    std::vector<int> doubtful(lanes);
    std::vector<const uchar*> rows;
    std::vector<float> rowWeights;
    for (int y = 0; y < height; ++y) {
        const Span& row = rowSpans[y];
        rows.clear();
        rowWeights.clear();
        for (size_t j = 0; j < row.weights.size(); ++j) {
            rows.push_back(working.constScanLine(row.first + static_cast<int>(j)));
            rowWeights.push_back(static_cast<float>(row.weights[j]));
        }
        kernels.blendRows(rows.data(), rowWeights.data(), static_cast<int>(rows.size()), 3 * sw, values.data());
        // The kernels write up to `lanes` bytes, past the row's end into rows still to come,
        // which overwrite them; only rows too near the image's end go through a buffer.
        const bool last = static_cast<qsizetype>(height - y) * dest.bytesPerLine() < lanes;
        uchar* out = last ? bytes.data() : dest.scanLine(y);
        const int found = kernels.blendColumns(values.data(), columns.View(), width, limit, sums.data(), out, doubtful.data());
        for (int i = 0; i < found; ++i) {
            const int lane = doubtful[i];
            if (lane < 3 * width) out[lane] = ExactChannel(working, row, columnSpans[lane / 3], lane % 3, area);
        }
        if (last) std::memcpy(dest.scanLine(y), bytes.data(), 3 * static_cast<size_t>(width));
    }
    return dest;
}
