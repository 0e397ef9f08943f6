#pragma once

#include <QtGlobal>

// The inner work of ShrinkBitmap: the sums of one destination row. Kept apart so that each
// vector unit gets code built for it; every unit gives the same bytes.

// Destination lanes are handled in groups of up to this many; the lane count is padded to it.
inline constexpr int kMostLanesAtOnce = 16;

struct RowJob {
    int taps;                    // per lane, zero-weight padding included
    int lanes;                   // 3 x destination width, padded to kMostLanesAtOnce
    const double* weights;       // taps x lanes: the horizontal weight of tap k for lane i
    const uchar* const* rows;    // per source row: taps x lanes bytes, the value tap k of lane i reads
    const double* rowWeights;    // per source row: its vertical weight
    int rowTaps;
    double area;
    bool exact;                  // divide by area, instead of multiplying by its reciprocal
    uchar* out;                  // lanes bytes
};

// Every lane's sum runs over the source rows and, within a row, over the taps in order, each
// term the product of the two weights times the byte; the lane's byte is sum / area rounded
// half to even. Unless `exact`, the quotient is taken with the reciprocal, which can differ
// from the true one only in its last bits: the result is false when some quotient lies so close
// to a half that the row must be done again exactly.
enum class VectorUnit { None, Avx2, Avx512 };
bool SumRow(const RowJob& job, VectorUnit unit);
VectorUnit BestVectorUnit();
bool HasVectorUnit(VectorUnit unit);
