// SPDX-License-Identifier: MIT
// The fast path four entries at a time, in AVX2 registers, on 64-bit Linux when the processor
// and the system have AVX2 (asked of glibc, which found out when it loaded; nothing of ours
// runs to learn it, and nothing is kept). Every operation is the scalar fastExp2's, in its
// order, so the powers are bit for bit those of fast_pow.h. No FMA: it would change them.
#ifndef TEVORLIN_FAST_POW_AVX2_H
#define TEVORLIN_FAST_POW_AVX2_H

#include "fast_pow.h"
#include "rounding.h"

#if defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#  define TEVORLIN_HAVE_AVX2 1
#  include <immintrin.h>
// glibc's header is C; clang, unlike gcc, has no _Bool in C++, where it is bool.
#  if defined(__clang__)
#    define _Bool bool  // NOLINT(bugprone-reserved-identifier)
#  endif
#  include <sys/platform/x86.h>
#  if defined(__clang__)
#    undef _Bool
#  endif

#  define TEVORLIN_AVX2 __attribute__((target("avx2")))

namespace tevorlin {

// Whether AVX2 may be used: glibc's own record of the processor and the system.
inline bool avx2Available() { return CPU_FEATURE_ACTIVE(AVX2); }

// pow(x_i, y) to pow(x_i+3, y), with log2(x) tabled: fastExp2 in all four lanes.
TEVORLIN_AVX2 inline __m256d fastPowerQuad(const SplitTable& log2Table, int i, __m256d y) {
    const __m256d hi = _mm256_mul_pd(_mm256_loadu_pd(&log2Table.hi[i]), y);
    const __m256d lo = _mm256_mul_pd(_mm256_loadu_pd(&log2Table.lo[i]), y);

    const __m256d shifter = _mm256_set1_pd(0x1.8p52);
    const __m256d scaled = _mm256_mul_pd(hi, _mm256_set1_pd(256.0));
    const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(scaled, shifter), shifter);
    const __m128i n = _mm256_cvttpd_epi32(rounded);  // exact: rounded is whole and small
    const __m256d f =
        _mm256_add_pd(_mm256_sub_pd(hi, _mm256_mul_pd(rounded, _mm256_set1_pd(0x1p-8))), lo);
    const __m256d g = _mm256_mul_pd(f, _mm256_set1_pd(LN2));
    __m256d q = _mm256_set1_pd(1.0 / 24);
    q = _mm256_add_pd(_mm256_set1_pd(1.0 / 6), _mm256_mul_pd(g, q));
    q = _mm256_add_pd(_mm256_set1_pd(1.0 / 2), _mm256_mul_pd(g, q));
    q = _mm256_add_pd(_mm256_set1_pd(1.0), _mm256_mul_pd(g, q));
    q = _mm256_mul_pd(g, q);

    // 2^(j/256) as hi and lo, loaded a lane at a time (quicker than a gather here).
    alignas(16) int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_and_si128(n, _mm_set1_epi32(255)));
    const __m256d first =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(&EXP2_FRACTION[index[0]].hi)),
                             _mm_loadu_pd(&EXP2_FRACTION[index[2]].hi), 1);  // hi0 lo0 hi2 lo2
    const __m256d second =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(&EXP2_FRACTION[index[1]].hi)),
                             _mm_loadu_pd(&EXP2_FRACTION[index[3]].hi), 1);  // hi1 lo1 hi3 lo3
    const __m256d stepHi = _mm256_unpacklo_pd(first, second);                // hi0 hi1 hi2 hi3
    const __m256d stepLo = _mm256_unpackhi_pd(first, second);
    const __m256d mantissa = _mm256_add_pd(stepHi, _mm256_add_pd(_mm256_mul_pd(stepHi, q), stepLo));
    const __m128i biased = _mm_add_epi32(_mm_srai_epi32(n, 8), _mm_set1_epi32(1023));
    const __m256i exponent = _mm256_slli_epi64(_mm256_cvtepi32_epi64(biased), 52);
    return _mm256_mul_pd(mantissa, _mm256_castsi256_pd(exponent));
}

// Lanes whose |v| is below 2^31 (and not NaN), as a movemask.
TEVORLIN_AVX2 inline int withinInt32Quad(__m256d v) {
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
    return _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(TWO_POW_31), _CMP_LT_OQ));
}

// curve[j] = roundHalfUp(values[j]) for j from first to 255, four at a time: in range the
// rule is t = trunc(v), then t when t + 0.5 > v, else t + 1 (held at INT32_MAX), all exact in
// doubles; lanes beyond the int32 range, or NaN, take roundHalfUp itself.
TEVORLIN_AVX2 inline void roundHalfUpTable(const double* values, int32_t* curve, int first) {
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d largest = _mm256_set1_pd(2147483647.0);
    int j = first;
    for (; j + 3 < 256; j += 4) {
        const __m256d v = _mm256_loadu_pd(values + j);
        if (withinInt32Quad(v) != 15) {
            for (int k = 0; k < 4; ++k) {
                curve[j + k] = roundHalfUp(values[j + k]);
            }
            continue;
        }
        const __m256d truncated = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d keep = _mm256_cmp_pd(_mm256_add_pd(truncated, half), v, _CMP_GT_OQ);
        const __m256d rounded =
            _mm256_min_pd(_mm256_add_pd(truncated, _mm256_andnot_pd(keep, one)), largest);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(curve + j), _mm256_cvttpd_epi32(rounded));
    }
    for (; j < 256; ++j) {
        curve[j] = roundHalfUp(values[j]);
    }
}

}  // namespace tevorlin

#endif
#endif  // TEVORLIN_FAST_POW_AVX2_H
