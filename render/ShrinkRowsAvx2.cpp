// Built with -mavx2; runs only where the processor has AVX2.
#include "render/ShrinkRowsImpl.h"

#include <immintrin.h>

#include <cstring>

namespace {

// Four double lanes per 256-bit register, with the same operations as Plain.
struct Avx2 {
    static constexpr int kWidth = 4;
    static __m256d Zero() { return _mm256_setzero_pd(); }
    static __m256d Broadcast(double v) { return _mm256_set1_pd(v); }
    static __m256d Load(const double* p) { return _mm256_loadu_pd(p); }
    // Reads exactly four bytes through memcpy, so no alignment is needed. It widens them to 32-bit
    // integers and then to doubles.
    static __m256d LoadBytes(const uchar* p) {
        int four;
        std::memcpy(&four, p, sizeof four);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four)));
    }
    static __m256d Mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
    static __m256d Add(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
    static __m256d Div(__m256d a, __m256d b) { return _mm256_div_pd(a, b); }
    // The rounding is half to even and raises no floating-point exceptions, matching Plain.
    static __m256d RoundHalfEven(__m256d v) { return _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static __m256d NoneNear() { return _mm256_setzero_pd(); }
    static __m256d AddNearHalf(__m256d near, __m256d quotient, __m256d rounded) {
        // Clearing the sign bit with andnot against -0.0 gives the absolute difference.
        const __m256d off = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(quotient, rounded));
        // Lanes whose difference exceeds kNearHalf become all ones, and the OR keeps earlier
        // flags.
        return _mm256_or_pd(near, _mm256_cmp_pd(off, _mm256_set1_pd(kNearHalf), _CMP_GT_OQ));
    }
    // The movemask collects the four lanes' sign bits, which are set only in flagged lanes.
    static bool IsNoneNear(__m256d near) { return _mm256_movemask_pd(near) == 0; }
    static void StoreBytes(uchar* p, __m256d rounded) {
        // Clamped to 0..255 first; the values are already whole, so the int32 conversion is exact.
        // Two unsigned-saturating packs narrow 32 to 16 to 8 bits, and only the low four bytes are
        // stored. For example, 300 becomes 255.
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(rounded, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
        const __m128i words = _mm_packus_epi32(_mm256_cvtpd_epi32(clamped), _mm_setzero_si128());
        const int four = _mm_cvtsi128_si32(_mm_packus_epi16(words, _mm_setzero_si128()));
        std::memcpy(p, &four, sizeof four);
    }
};

}  // namespace

bool SumRowAvx2(const RowJob& job) {
    return SumRowWith<Avx2>(job);
}
