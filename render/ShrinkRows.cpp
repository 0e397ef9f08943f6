/*
 * Chooses and runs the code that sums one destination row of the shrink. Plain gives SumRowWith
 * one double at a time, for the portable path. HasVectorUnit asks the CPU for AVX2 or AVX-512F,
 * and BestVectorUnit caches the best unit found. SumRow hands the job to that unit's build, or to
 * Plain when the x86 units are not compiled in.
 */
#include "render/ShrinkRowsImpl.h"

#include <algorithm>
#include <cmath>

#ifdef TOBARO_X86_VECTOR_UNITS
bool SumRowAvx2(const RowJob& job);
bool SumRowAvx512(const RowJob& job);
#endif

namespace {

// One lane at a time, for processors without a vector unit this build knows.
struct Plain {
    static constexpr int kWidth = 1;
    static double Zero() { return 0; }
    static double Broadcast(double v) { return v; }
    static double Load(const double* p) { return *p; }
    static double LoadBytes(const uchar* p) { return *p; }
    static double Mul(double a, double b) { return a * b; }
    static double Add(double a, double b) { return a + b; }
    static double Div(double a, double b) { return a / b; }
    // Under the default rounding mode, nearbyint sends halves to the even neighbour, so 2.5 gives
    // 2 and 3.5 gives 4.
    static double RoundHalfEven(double v) { return std::nearbyint(v); }
    static bool NoneNear() { return false; }
    // Once a quotient lies further than kNearHalf from its rounding, the flag stays set for the
    // rest of the row.
    static bool AddNearHalf(bool near, double quotient, double rounded) {
        return near || std::abs(quotient - rounded) > kNearHalf;
    }
    static bool IsNoneNear(bool near) { return !near; }
    // Clamps before the cast, so a rounded 256 stores 255 and -1 stores 0.
    static void StoreBytes(uchar* p, double rounded) { *p = static_cast<uchar>(std::clamp(rounded, 0.0, 255.0)); }
};

}  // namespace

bool HasVectorUnit(VectorUnit unit) {
#ifdef TOBARO_X86_VECTOR_UNITS
    switch (unit) {
    case VectorUnit::Avx512: return __builtin_cpu_supports("avx512f");
    case VectorUnit::Avx2: return __builtin_cpu_supports("avx2");
    case VectorUnit::None: return true;
    }
#endif
    return unit == VectorUnit::None;
}

VectorUnit BestVectorUnit() {
    static const VectorUnit best = HasVectorUnit(VectorUnit::Avx512) ? VectorUnit::Avx512
                                   : HasVectorUnit(VectorUnit::Avx2) ? VectorUnit::Avx2
                                                                     : VectorUnit::None;
    return best;
}

bool SumRow(const RowJob& job, VectorUnit unit) {
#ifdef TOBARO_X86_VECTOR_UNITS
    if (unit == VectorUnit::Avx512) return SumRowAvx512(job);
    if (unit == VectorUnit::Avx2) return SumRowAvx2(job);
#endif
    (void)unit;
    return SumRowWith<Plain>(job);
}
