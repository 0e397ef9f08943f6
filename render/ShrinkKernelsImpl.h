#pragma once

// The loops of ShrinkKernels written once over GCC vector types; each source file that
// includes this is built for one vector unit, and the compiler maps the types onto it.
// Everything here has internal linkage, so no copy built for one unit can be picked by the
// linker for another. Only builtins are used: a standard template instantiated here could be.

#include "render/ShrinkKernels.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// As many lanes as the unit's registers hold: GCC splits wider vector types badly.
#if defined(__AVX512F__)
constexpr int kLanes = 16;
#elif defined(__AVX2__)
constexpr int kLanes = 8;
#else
constexpr int kLanes = 4;
#endif

typedef float Floats __attribute__((vector_size(4 * kLanes)));
typedef int Ints __attribute__((vector_size(4 * kLanes)));
typedef float Floats4 __attribute__((vector_size(16)));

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

template <typename To, typename From>
inline To Cast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    __builtin_memcpy(&to, &from, sizeof to);
    return to;
}

// kLanes bytes widened to floats, and integers from 0 to 255 narrowed to kLanes bytes. (GCC's
// generic conversions do these lane by lane.)
inline Floats LoadBytes(const uchar* p) {
#if defined(__AVX512F__)
    return Cast<Floats>(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))));
#elif defined(__AVX2__)
    return Cast<Floats>(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))));
#elif defined(__SSE2__)
    int four;
    __builtin_memcpy(&four, p, sizeof four);
    const __m128i zero = _mm_setzero_si128();
    return Cast<Floats>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero)));
#else
    return Floats{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
#endif
}

inline void StoreBytes(uchar* p, Ints integers) {
#if defined(__AVX512F__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm512_cvtepi32_epi8(Cast<__m512i>(integers)));
#elif defined(__AVX2__)
    const __m256i v = Cast<__m256i>(integers);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
#elif defined(__SSE2__)
    const __m128i words = _mm_packs_epi32(Cast<__m128i>(integers), Cast<__m128i>(integers));
    const int four = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    __builtin_memcpy(p, &four, sizeof four);
#else
    for (int lane = 0; lane < kLanes; ++lane) p[lane] = static_cast<uchar>(integers[lane]);
#endif
}

inline bool AnyLane(Ints mask) {
#if defined(__AVX512F__)
    return _mm512_test_epi32_mask(Cast<__m512i>(mask), Cast<__m512i>(mask)) != 0;
#elif defined(__AVX2__)
    return _mm256_movemask_ps(Cast<__m256>(mask)) != 0;
#elif defined(__SSE2__)
    return _mm_movemask_ps(Cast<__m128>(mask)) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

void BlendRows(const uchar* const* rows, const float* rowWeights, int rowCount, int count, float* values) {
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Floats sum = LoadBytes(rows[0] + i) * rowWeights[0];
        for (int j = 1; j < rowCount; ++j) sum += LoadBytes(rows[j] + i) * rowWeights[j];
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

#if defined(__AVX512F__)
// A group of pixels at a time: each tap's values are picked out of a window of 32 by one
// permutation, so that all the group's lanes add their tap at once, and the group's sums are
// rounded right away. Where all the taps fit in one window, it is loaded once for them all.
template <int kTaps>
int BlendColumnGroupsWith(const float* values, const ColumnTaps& columns, float limit, uchar* bytes, int* doubtful) {
    const int taps = kTaps > 0 ? kTaps : columns.taps;
    const int count = columns.groups.count, step = 3 * columns.groups.pixels;
    const int* base = columns.groups.base;
    const int* indices = columns.groups.index;
    const float* weights = columns.groups.weights;
    const bool oneWindow = columns.groups.oneWindow;
    const __m512 limits = _mm512_set1_ps(limit);
    const __mmask16 ownLanes = static_cast<__mmask16>((1u << step) - 1);
    int found = 0;
    for (int g = 0; g < count; ++g, indices += 16 * taps, weights += 16 * taps) {
        const float* window = values + base[g];
        __m512 sum = _mm512_setzero_ps();
        if (oneWindow) {
            const __m512 low = _mm512_loadu_ps(window), high = _mm512_loadu_ps(window + 16);
            for (int k = 0; k < taps; ++k)
                sum = _mm512_fmadd_ps(_mm512_loadu_ps(weights + 16 * k),
                                      _mm512_permutex2var_ps(low, _mm512_loadu_si512(indices + 16 * k), high), sum);
        } else {
            for (int k = 0; k < taps; ++k) {
                const __m512 picked = _mm512_permutex2var_ps(_mm512_loadu_ps(window + 3 * k), _mm512_loadu_si512(indices + 16 * k),
                                                             _mm512_loadu_ps(window + 3 * k + 16));
                sum = _mm512_fmadd_ps(_mm512_loadu_ps(weights + 16 * k), picked, sum);
            }
        }
        // Sums are never negative; the conversion rounds to nearest, halves to even.
        const __m512i integers = _mm512_cvtps_epi32(sum);
        // Lanes past the group's own are spare: the next group's bytes overwrite them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + step * g), _mm512_cvtusepi32_epi8(integers));
        const __m512 off = _mm512_sub_ps(sum, _mm512_cvtepi32_ps(integers));
        unsigned unsure = _mm512_mask_cmp_ps_mask(ownLanes, _mm512_abs_ps(off), limits, _CMP_GT_OQ);
        for (; unsure != 0; unsure &= unsure - 1) doubtful[found++] = step * g + __builtin_ctz(unsure);
    }
    return found;
}
#endif

// Rounds the sums a register at a time; sums past `count` (a multiple of 16) are not read.
int RoundSums(const float* sums, int count, float limit, uchar* bytes, int* doubtful) {
    // Adding and taking away 1.5 x 2^23 leaves the nearest integer of any value below 2^22.
    const float shifter = 12582912.0f;
    int found = 0;
    for (int i = 0; i < count; i += kLanes) {
        const Floats value = Load<Floats>(sums + i);
        const Floats nearest = (value + shifter) - shifter;
        const Floats off = value - nearest;
        const Ints unsure = (off > limit) | (off < -limit);
        // Sums are never negative.
        const Ints integers = __builtin_convertvector(nearest, Ints);
        StoreBytes(bytes + i, integers > 255 ? 255 : integers);
        if (AnyLane(unsure))
            for (int lane = 0; lane < kLanes; ++lane)
                if (unsure[lane]) doubtful[found++] = i + lane;
    }
    return found;
}

template <int kTaps>
int BlendColumnsOf(const float* values, const ColumnTaps& columns, int width, float limit, float* sums,
                   uchar* bytes, int* doubtful) {
#if defined(__AVX512F__)
    if (columns.groups.pixels > 0) return BlendColumnGroupsWith<kTaps>(values, columns, limit, bytes, doubtful);
#endif
    BlendColumnsWith<kTaps>(values, columns, width, sums);
    return RoundSums(sums, (3 * width + 15) / 16 * 16, limit, bytes, doubtful);
}

int BlendColumns(const float* values, const ColumnTaps& columns, int width, float limit, float* sums,
                 uchar* bytes, int* doubtful) {
    switch (columns.taps) {
    case 1: return BlendColumnsOf<1>(values, columns, width, limit, sums, bytes, doubtful);
    case 2: return BlendColumnsOf<2>(values, columns, width, limit, sums, bytes, doubtful);
    case 3: return BlendColumnsOf<3>(values, columns, width, limit, sums, bytes, doubtful);
    case 4: return BlendColumnsOf<4>(values, columns, width, limit, sums, bytes, doubtful);
    case 5: return BlendColumnsOf<5>(values, columns, width, limit, sums, bytes, doubtful);
    case 6: return BlendColumnsOf<6>(values, columns, width, limit, sums, bytes, doubtful);
    default: return BlendColumnsOf<0>(values, columns, width, limit, sums, bytes, doubtful);
    }
}

#if defined(__AVX512F__)
constexpr bool kReadsGroups = true;
#else
constexpr bool kReadsGroups = false;
#endif
constexpr ShrinkKernels kKernels{BlendRows, BlendColumns, kReadsGroups};

}  // namespace
