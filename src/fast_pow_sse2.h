// SPDX-License-Identifier: MIT
// The fast path two entries at a time, in SSE2 registers, on x86. Every operation is the
// scalar fastExp2's, in its order, so the powers are bit for bit those of fast_pow.h; a pair
// whose decisions the margin does not settle here goes to the scalar decision.
#ifndef TEVORLIN_FAST_POW_SSE2_H
#define TEVORLIN_FAST_POW_SSE2_H

#include "fast_pow.h"
#include "rounding.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#  define TEVORLIN_HAVE_SSE2 1
#  include <emmintrin.h>

namespace tevorlin {

// pow(x_i, y) and pow(x_i+1, y), with log2(x) tabled: fastExp2 in both lanes.
inline __m128d fastPowerPair(const SplitTable& log2Table, int i, __m128d y) {
    const __m128d hi = _mm_mul_pd(_mm_loadu_pd(&log2Table.hi[i]), y);
    const __m128d lo = _mm_mul_pd(_mm_loadu_pd(&log2Table.lo[i]), y);

    const __m128d shifter = _mm_set1_pd(0x1.8p52);
    const __m128d scaled = _mm_mul_pd(hi, _mm_set1_pd(256.0));
    const __m128d rounded = _mm_sub_pd(_mm_add_pd(scaled, shifter), shifter);
    const __m128i n = _mm_cvttpd_epi32(rounded);  // exact: rounded is whole and small
    const __m128d f = _mm_add_pd(_mm_sub_pd(hi, _mm_mul_pd(rounded, _mm_set1_pd(0x1p-8))), lo);
    const __m128d g = _mm_mul_pd(f, _mm_set1_pd(LN2));
    __m128d q = _mm_set1_pd(1.0 / 24);
    q = _mm_add_pd(_mm_set1_pd(1.0 / 6), _mm_mul_pd(g, q));
    q = _mm_add_pd(_mm_set1_pd(1.0 / 2), _mm_mul_pd(g, q));
    q = _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(g, q));
    q = _mm_mul_pd(g, q);

    const int n0 = _mm_cvtsi128_si32(n);
    const int n1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(n, 1));
    const __m128d step0 = _mm_loadu_pd(&EXP2_FRACTION[n0 & 255].hi);
    const __m128d step1 = _mm_loadu_pd(&EXP2_FRACTION[n1 & 255].hi);
    const __m128d stepHi = _mm_unpacklo_pd(step0, step1);
    const __m128d stepLo = _mm_unpackhi_pd(step0, step1);
    const __m128d mantissa = _mm_add_pd(stepHi, _mm_add_pd(_mm_mul_pd(stepHi, q), stepLo));
    // 2^k in each lane: the biased exponent (k + 1023) in the top bits of a 64-bit lane.
    const __m128i biased = _mm_add_epi32(_mm_srai_epi32(n, 8), _mm_set1_epi32(1023));
    const __m128i exponent = _mm_slli_epi64(_mm_unpacklo_epi32(biased, _mm_setzero_si128()), 52);
    return _mm_mul_pd(mantissa, _mm_castsi128_pd(exponent));
}

// Lanes whose |v| is below 2^31 (and not NaN), as a movemask.
inline int withinInt32(__m128d v) {
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    return _mm_movemask_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(TWO_POW_31)));
}

inline __m128i maxInt32(__m128i a, __m128i b) {
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
}

// curve[j] = roundHalfUp(values[j]) for j from first to 255, two at a time, by the rule of
// roundHalfUpTable (fast_pow_avx2.h) in integers: SSE2 has no rounding of doubles.
inline void roundHalfUpPairs(const double* values, int32_t* curve, int first) {
    const __m128d half = _mm_set1_pd(0.5);
    int j = first;
    for (; j + 1 < 256; j += 2) {
        const __m128d v = _mm_loadu_pd(values + j);
        if (withinInt32(v) != 3) {
            curve[j] = roundHalfUp(values[j]);
            curve[j + 1] = roundHalfUp(values[j + 1]);
            continue;
        }
        const __m128i truncated = _mm_cvttpd_epi32(v);
        const __m128d keep = _mm_cmpgt_pd(_mm_add_pd(_mm_cvtepi32_pd(truncated), half), v);
        // -1 where t is kept, else 0, in the two low lanes; t + 1 wraps below t only at
        // INT32_MAX, where max keeps t.
        const __m128i kept = _mm_shuffle_epi32(_mm_castpd_si128(keep), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128i raised = _mm_add_epi32(truncated, _mm_add_epi32(kept, _mm_set1_epi32(1)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(curve + j), maxInt32(raised, truncated));
    }
    for (; j < 256; ++j) {
        curve[j] = roundHalfUp(values[j]);
    }
}

}  // namespace tevorlin

#endif
#endif  // TEVORLIN_FAST_POW_SSE2_H
