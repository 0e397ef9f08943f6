#pragma once

#include <QtGlobal>

// The inner loops of ShrinkBitmap, in single precision. They only estimate each channel: the
// caller redoes exactly, in double precision, every channel whose estimate comes too close to
// a half to be sure of its rounding. Each vector unit gets the loops built for it.

enum class VectorUnit { None, Avx2, Avx512 };
bool HasVectorUnit(VectorUnit unit);
VectorUnit BestVectorUnit();

// The same columns in groups of `pixels` neighbouring destination pixels, for kernels that
// pick each tap's values out of a window of 32 with one permutation: group g writes the 16
// sums from 3 x pixels x g on (those past its own 3 x pixels are spare), and tap k of its lane l
// reads values[base[g] + index[16 (g taps + k) + l]] with weight weights[16 (g taps + k) + l],
// from the window at base[g] when `oneWindow`, else from the one at base[g] + 3 k.
// `pixels` is 0 where no group of at least three pixels fits in such a window.
struct ColumnGroups {
    int pixels;
    bool oneWindow;
    int count;
    const int* base;
    const int* index;
    const float* weights;
};

// Destination column x reads the source pixels first[x] .. first[x] + taps - 1, tap k with
// weight weights[x * taps + k]; spans shorter than `taps` have zero weights at their end.
struct ColumnTaps {
    int taps;
    const int* first;
    const float* weights;
    ColumnGroups groups;
};

// The kernels work on groups of this many values.
inline constexpr int kKernelGroup = 16;

struct ShrinkKernels {
    // values[i] = sum over j < rowCount of rowWeights[j] * rows[j][i], for i < count.
    void (*blendRows)(const uchar* const* rows, const float* rowWeights, int rowCount, int count, float* values);
    // bytes[3x + c] = the sum over k of the weights of column x times values[3 (first[x] + k) + c],
    // rounded to the nearest integer. Where a sum lies further than `limit` from that integer,
    // its byte is not to be trusted, and its index goes to `doubtful`; returns how many did.
    // values must be readable up to 3 (first[x] + taps) + 32 for every x; `sums` is room for
    // 3 width + 16 floats, bytes and doubtful for as many entries.
    int (*blendColumns)(const float* values, const ColumnTaps& columns, int width, float limit, float* sums,
                        uchar* bytes, int* doubtful);
    // Whether blendColumns reads ColumnTaps::groups; otherwise they need not be made.
    bool readsGroups;
};

const ShrinkKernels& KernelsFor(VectorUnit unit);
