#pragma once

// The loops of ShrinkKernels written once over GCC vector types; each source file that
// includes this is built for one vector unit, and the compiler maps the types onto it.
// Everything here has internal linkage, so no copy built for one unit can be picked by the
// linker for another. Only builtins are used: a standard template instantiated here could be.

#include "render/ShrinkKernels.h"

#if defined(__AVX512F__) || defined(__AVX2__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

typedef float Floats16 __attribute__((vector_size(64)));
typedef int Ints16 __attribute__((vector_size(64)));
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef float Floats4 __attribute__((vector_size(16)));

inline Floats16 LoadBytes16(const uchar* p) {
    Bytes16 bytes;
    __builtin_memcpy(&bytes, p, sizeof bytes);
    return __builtin_convertvector(bytes, Floats16);
}

template <typename V>
inline V Load(const float* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <typename V>
inline void Store(float* p, V v) {
    __builtin_memcpy(p, &v, sizeof v);
}

inline bool AnyLane(Ints16 mask) {
#if defined(__AVX512F__)
    const __m512i m = reinterpret_cast<__m512i&>(mask);
    return _mm512_test_epi32_mask(m, m) != 0;
#else
    long long halves[8];
    __builtin_memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1] | halves[2] | halves[3] | halves[4] | halves[5] | halves[6] | halves[7]) != 0;
#endif
}

void BlendRows(const uchar* const* rows, const float* rowWeights, int rowCount, int count, float* values) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Floats16 sum = LoadBytes16(rows[0] + i) * rowWeights[0];
        for (int j = 1; j < rowCount; ++j) sum += LoadBytes16(rows[j] + i) * rowWeights[j];
        Store(values + i, sum);
    }
    for (; i < count; ++i) {
        float sum = rows[0][i] * rowWeights[0];
        for (int j = 1; j < rowCount; ++j) sum += rows[j][i] * rowWeights[j];
        values[i] = sum;
    }
}

// One destination pixel at a time, its three channels (and one spare lane) side by side.
template <int kTaps>
void BlendColumnsWith(const float* values, const ColumnTaps& columns, int width, float* sums) {
    const int taps = kTaps > 0 ? kTaps : columns.taps;
    for (int x = 0; x < width; ++x) {
        const float* weights = columns.weights + static_cast<size_t>(x) * taps;
        const float* pixel = values + 3 * columns.first[x];
        Floats4 sum = Load<Floats4>(pixel) * weights[0];
        for (int k = 1; k < taps; ++k) sum += Load<Floats4>(pixel + 3 * k) * weights[k];
        Store(sums + 3 * x, sum);  // the spare lane is overwritten by the next pixel
    }
}

void BlendColumns(const float* values, const ColumnTaps& columns, int width, float* sums) {
    switch (columns.taps) {
    case 1: return BlendColumnsWith<1>(values, columns, width, sums);
    case 2: return BlendColumnsWith<2>(values, columns, width, sums);
    case 3: return BlendColumnsWith<3>(values, columns, width, sums);
    case 4: return BlendColumnsWith<4>(values, columns, width, sums);
    case 5: return BlendColumnsWith<5>(values, columns, width, sums);
    case 6: return BlendColumnsWith<6>(values, columns, width, sums);
    default: return BlendColumnsWith<0>(values, columns, width, sums);
    }
}

int RoundSums(const float* sums, int count, float scale, float limit, uchar* bytes, int* doubtful) {
    // Adding and taking away 1.5 x 2^23 leaves the nearest integer of any value below 2^22.
    const float shifter = 12582912.0f;
    int found = 0;
    for (int i = 0; i < count; i += 16) {
        const Floats16 value = Load<Floats16>(sums + i) * scale;
        const Floats16 nearest = (value + shifter) - shifter;
        const Floats16 off = value - nearest;
        const Ints16 unsure = (off > limit) | (off < -limit);
        Ints16 integers = __builtin_convertvector(nearest, Ints16);
        integers = integers > 255 ? 255 : integers;
        integers = integers < 0 ? 0 : integers;
        const Bytes16 packed = __builtin_convertvector(integers, Bytes16);
        __builtin_memcpy(bytes + i, &packed, sizeof packed);
        if (AnyLane(unsure))
            for (int lane = 0; lane < 16; ++lane)
                if (unsure[lane]) doubtful[found++] = i + lane;
    }
    return found;
}

constexpr ShrinkKernels kKernels{BlendRows, BlendColumns, RoundSums};

}  // namespace
