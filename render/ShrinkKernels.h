#pragma once

#include <QtGlobal>

// The inner loops of ShrinkBitmap, in single precision. They only estimate each channel: the
// caller redoes exactly, in double precision, every channel whose estimate comes too close to
// a half to be sure of its rounding. Each vector unit gets the loops built for it.

enum class VectorUnit { None, Avx2, Avx512 };
bool HasVectorUnit(VectorUnit unit);
VectorUnit BestVectorUnit();

// Destination column x reads the source pixels first[x] .. first[x] + taps - 1, tap k with
// weight weights[x * taps + k]; spans shorter than `taps` have zero weights at their end.
struct ColumnTaps {
    int taps;
    const int* first;
    const float* weights;
};

// Every kernel writes whole groups of 16 values, so the buffers it writes hold a multiple of 16.
inline constexpr int kKernelGroup = 16;

struct ShrinkKernels {
    // values[i] = sum over j < rowCount of rowWeights[j] * rows[j][i], for i < count.
    void (*blendRows)(const uchar* const* rows, const float* rowWeights, int rowCount, int count, float* values);
    // sums[3x + c] = sum over k of the weights of column x times values[3 (first[x] + k) + c];
    // values must be readable up to 3 (first[x] + taps) + 1 for every x.
    void (*blendColumns)(const float* values, const ColumnTaps& columns, int width, float* sums);
    // bytes[i] = sums[i] x scale rounded to the nearest integer, for i < count (a multiple of
    // 16). Where the product lies further than `limit` from that integer, its index goes to
    // `doubtful` instead of being trusted; returns how many did.
    int (*roundSums)(const float* sums, int count, float scale, float limit, uchar* bytes, int* doubtful);
};

const ShrinkKernels& KernelsFor(VectorUnit unit);
