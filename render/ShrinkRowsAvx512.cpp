// Built with -mavx512f; runs only where the processor has AVX-512.
#include "render/ShrinkRowsImpl.h"

#include <immintrin.h>

namespace {

struct Avx512 {
    static constexpr int kWidth = 8;
    static __m512d Zero() { return _mm512_setzero_pd(); }
    static __m512d Broadcast(double v) { return _mm512_set1_pd(v); }
    static __m512d Load(const double* p) { return _mm512_loadu_pd(p); }
    static __m512d LoadBytes(const uchar* p) {
        return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static __m512d Mul(__m512d a, __m512d b) { return _mm512_mul_pd(a, b); }
    static __m512d Add(__m512d a, __m512d b) { return _mm512_add_pd(a, b); }
    static __m512d Div(__m512d a, __m512d b) { return _mm512_div_pd(a, b); }
    static __m512d RoundHalfEven(__m512d v) { return _mm512_roundscale_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static __mmask8 NoneNear() { return 0; }
    static __mmask8 AddNearHalf(__mmask8 near, __m512d quotient, __m512d rounded) {
        const __m512d off = _mm512_abs_pd(_mm512_sub_pd(quotient, rounded));
        return near | _mm512_cmp_pd_mask(off, _mm512_set1_pd(kNearHalf), _CMP_GT_OQ);
    }
    static bool IsNoneNear(__mmask8 near) { return near == 0; }
    static void StoreBytes(uchar* p, __m512d rounded) {
        const __m512d clamped = _mm512_min_pd(_mm512_max_pd(rounded, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
        const __m128i bytes = _mm512_cvtepi32_epi8(_mm512_castsi256_si512(_mm512_cvtpd_epi32(clamped)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), bytes);
    }
};

}  // namespace

bool SumRowAvx512(const RowJob& job) {
    return SumRowWith<Avx512>(job);
}
