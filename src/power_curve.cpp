// SPDX-License-Identifier: MIT
// The power curve, used up to gamma 1.9: a plain power curve held above two straight floors.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tevorlin_internal.h"
#if TEVORLIN_FAST_PATH
#  include "fast_pow.h"
#  include "fast_pow_avx2.h"
#  include "fast_pow_sse2.h"
#endif

namespace tevorlin {

namespace {

// The entry for input i from p = pow(i/255, gamma): max(h truncated, i, 2i - 36) with
// h = p * peakValue + 0.5. It never falls as p grows (for a negative peakValue, never rises),
// which is what lets the fast path decide it.
double powerCurveBase(int32_t i) { return i / 255.0; }  // 0.0 .. exactly 1.0

int32_t powerCurveEntry(int32_t i, double p, double peakValue) {
    const double h = p * peakValue + 0.5;   // + 0.5: round half up
    const int32_t slopeFloor = 2 * i - 36;  // second floor: 2i - 36
    if (h >= i && h >= slopeFloor) {
        return truncateToCode(h);
    }
    if (h > i) {
        return slopeFloor;
    }
    return i >= slopeFloor ? i : slopeFloor;
}

}  // namespace

#if TEVORLIN_FAST_PATH
namespace {

// Entry i by the fast path, from its fast power.
int32_t fastPowerCurveEntry(int32_t i, double fast, double gamma, double peakValue) {
    return decideOnFastPow(
        fast, [&](double p) { return powerCurveEntry(i, p, peakValue); },
        [&] { return std::pow(powerCurveBase(i), gamma); });
}

// Entries first to 255 by the fast path, one at a time: what other processors run, and what
// the vector loops leave over.
void fastPowerCurveEntries(int32_t* curve, int32_t first, double gamma, double peakValue) {
    for (int32_t i = first; i < TABLE_SIZE; ++i) {
        curve[i] =
            fastPowerCurveEntry(i, fastPowerAt(LOG2_INPUT_OVER_255, i, gamma), gamma, peakValue);
    }
}

#  ifdef TEVORLIN_HAVE_SSE2  // (wherever AVX2 is, too)
// Entries whose powers the vector loops compute ahead of their decisions: 512 bytes of stack.
constexpr int32_t POWER_BLOCK = 64;

// Entries 1 to 255 two at a time. With h inside the int32 range, the entry is
// max(trunc(h), i, 2i - 36); where trunc(h) is the same at both ends of the margin in both
// lanes, that is the pair's entries. Other pairs go to the scalar decision. The powers of a
// block of entries are computed first, in a loop without branches whose pairs the processor
// overlaps.
void fastPowerCurvePairs(int32_t* curve, double gamma, double peakValue) {
    const __m128d y = _mm_set1_pd(gamma);
    const __m128d margin = _mm_set1_pd(FAST_POW_MARGIN);
    const __m128d peak = _mm_set1_pd(peakValue);
    const __m128d half = _mm_set1_pd(0.5);
    // Powers of bases up to 1 stay below 1 + 2^-46: below this height every h is in range.
    const bool heightsInRange = std::fabs(peakValue) < 0x1p30;
    __m128i inputs = _mm_setr_epi32(1, 2, 0, 0);
    __m128i slopeFloors = _mm_setr_epi32(2 - 36, 4 - 36, 0, 0);
    int32_t i = 1;
    while (i + 1 < TABLE_SIZE) {
        const int32_t start = i;
        const int32_t end = start + std::min(POWER_BLOCK, (TABLE_SIZE - start) / 2 * 2);
        double powers[POWER_BLOCK];
        for (int32_t j = start; j < end; j += 2) {
            _mm_storeu_pd(powers + (j - start), fastPowerPair(LOG2_INPUT_OVER_255, j, y));
        }
        for (; i < end; i += 2) {
            const __m128d fast = _mm_loadu_pd(powers + (i - start));
            const __m128d spread = _mm_mul_pd(fast, margin);
            const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(fast, spread), peak), half);
            const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_add_pd(fast, spread), peak), half);
            const __m128i truncated = _mm_cvttpd_epi32(low);
            const __m128i same = _mm_cmpeq_epi32(truncated, _mm_cvttpd_epi32(high));
            if ((heightsInRange || (withinInt32(low) & withinInt32(high)) == 3) &&
                (_mm_movemask_epi8(same) & 0xFF) == 0xFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(curve + i),
                                 maxInt32(maxInt32(truncated, inputs), slopeFloors));
            } else {
                double pair[2];
                _mm_storeu_pd(pair, fast);
                curve[i] = fastPowerCurveEntry(i, pair[0], gamma, peakValue);
                curve[i + 1] = fastPowerCurveEntry(i + 1, pair[1], gamma, peakValue);
            }
            inputs = _mm_add_epi32(inputs, _mm_set1_epi32(2));
            slopeFloors = _mm_add_epi32(slopeFloors, _mm_set1_epi32(4));
        }
    }
    fastPowerCurveEntries(curve, i, gamma, peakValue);
}
#  endif

#  ifdef TEVORLIN_HAVE_AVX2
// Entries 1 to 255 four at a time, by the rule of fastPowerCurvePairs.
TEVORLIN_AVX2 void fastPowerCurveQuads(int32_t* curve, double gamma, double peakValue) {
    const __m256d y = _mm256_set1_pd(gamma);
    const __m256d margin = _mm256_set1_pd(FAST_POW_MARGIN);
    const __m256d peak = _mm256_set1_pd(peakValue);
    const __m256d half = _mm256_set1_pd(0.5);
    const bool heightsInRange = std::fabs(peakValue) < 0x1p30;
    __m128i inputs = _mm_setr_epi32(1, 2, 3, 4);
    __m128i slopeFloors = _mm_setr_epi32(2 - 36, 4 - 36, 6 - 36, 8 - 36);
    int32_t i = 1;
    while (i + 3 < TABLE_SIZE) {
        const int32_t start = i;
        const int32_t end = start + std::min(POWER_BLOCK, (TABLE_SIZE - start) / 4 * 4);
        double powers[POWER_BLOCK];
        for (int32_t j = start; j < end; j += 4) {
            _mm256_storeu_pd(powers + (j - start), fastPowerQuad(LOG2_INPUT_OVER_255, j, y));
        }
        for (; i < end; i += 4) {
            const __m256d fast = _mm256_loadu_pd(powers + (i - start));
            const __m256d spread = _mm256_mul_pd(fast, margin);
            const __m256d low =
                _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(fast, spread), peak), half);
            const __m256d high =
                _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(fast, spread), peak), half);
            const __m128i truncated = _mm256_cvttpd_epi32(low);
            const __m128i same = _mm_cmpeq_epi32(truncated, _mm256_cvttpd_epi32(high));
            if ((heightsInRange || (withinInt32Quad(low) & withinInt32Quad(high)) == 15) &&
                _mm_movemask_epi8(same) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(curve + i),
                                 _mm_max_epi32(_mm_max_epi32(truncated, inputs), slopeFloors));
            } else {
                double quad[4];
                _mm256_storeu_pd(quad, fast);
                for (int32_t k = 0; k < 4; ++k) {
                    curve[i + k] = fastPowerCurveEntry(i + k, quad[k], gamma, peakValue);
                }
            }
            inputs = _mm_add_epi32(inputs, _mm_set1_epi32(4));
            slopeFloors = _mm_add_epi32(slopeFloors, _mm_set1_epi32(8));
        }
    }
    fastPowerCurveEntries(curve, i, gamma, peakValue);
}
#  endif

}  // namespace
#endif

void buildPowerCurve(int32_t* curve, double gamma, const LevelParameters& levels, PowPath path) {
#if TEVORLIN_FAST_PATH
    // The analysed domain: exponents 0 to 1.9 (the entry point sends no others).
    if (path != PowPath::Plain && gamma >= 0.0 && gamma <= GAMMA_TOE_THRESHOLD) {
        curve[0] = powerCurveEntry(0, std::pow(0.0, gamma), levels.peakValue);
#  ifdef TEVORLIN_HAVE_AVX2
        if (path == PowPath::Fast && avx2Available()) {
            fastPowerCurveQuads(curve, gamma, levels.peakValue);
            return;
        }
#  endif
#  ifdef TEVORLIN_HAVE_SSE2
        if (path == PowPath::Fast || path == PowPath::FastSse2) {
            fastPowerCurvePairs(curve, gamma, levels.peakValue);
            return;
        }
#  endif
        fastPowerCurveEntries(curve, 1, gamma, levels.peakValue);
        return;
    }
#else
    static_cast<void>(path);
#endif
    for (int32_t i = 0; i < TABLE_SIZE; ++i) {
        curve[i] = powerCurveEntry(i, std::pow(powerCurveBase(i), gamma), levels.peakValue);
    }
}

}  // namespace tevorlin
