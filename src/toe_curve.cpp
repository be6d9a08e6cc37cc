// SPDX-License-Identifier: MIT
// The toe curve, used above gamma 1.9: identity below the knee, then an offset power
// segment that leaves the knee with slope 1 and would reach peakValue + 0.5 at input 256.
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

constexpr double INPUT_STEP = 0.00390625;  // 1/256: the segment's base divides by 256

// The segment's value at an input from r, its power rounded to a float.
struct Segment {
    double peakValue;
    double powerOffset;
    double slope;  // P
    double gamma;
    bool zeroHeight;

    // y = ((r * (powerOffset + 1)) - powerOffset) * peakValue + 0.5; at zero height its
    // limit is y = (r - 1) * (256 / (P * gamma)) + 0.5.
    double at(float r) const {
        const double rd = r;
        return zeroHeight ? (rd - 1.0) * (256.0 / (slope * gamma)) + 0.5
                          : ((rd * (powerOffset + 1.0)) - powerOffset) * peakValue + 0.5;
    }
};

float segmentBase(int32_t i) { return static_cast<float>(i * INPUT_STEP); }

// pow(base, gamma32) for input i, by the C library.
double libraryPower(int32_t i, double exponent32) {
    return std::pow(static_cast<double>(segmentBase(i)), exponent32);
}

// r for input i by the plain computation.
float plainSegmentPower(int32_t i, double exponent32) {
    return static_cast<float>(libraryPower(i, exponent32));
}

#if TEVORLIN_FAST_PATH
// r for input i by the fast path, from its fast power.
float fastSegmentPower(int32_t i, double fast, double exponent32) {
    return decideOnFastPow(
        fast, [](double p) { return static_cast<float>(p); },
        [&] { return libraryPower(i, exponent32); });
}

#  ifdef TEVORLIN_HAVE_AVX2
// The segment's values from input i four at a time, as far as whole quads go; returns the
// input it stopped at. Where both ends of the margin round to the same float in all four
// lanes, those floats are the quad's r.
TEVORLIN_AVX2 int32_t fastSegmentQuads(double* work, int32_t i, double exponent32,
                                       const Segment& segment) {
    const __m256d y = _mm256_set1_pd(exponent32);
    const __m256d margin = _mm256_set1_pd(FAST_POW_MARGIN);
    const __m256d offsetPlusOne = _mm256_set1_pd(segment.powerOffset + 1.0);
    const __m256d offset = _mm256_set1_pd(segment.powerOffset);
    const __m256d peak = _mm256_set1_pd(segment.peakValue);
    const __m256d half = _mm256_set1_pd(0.5);
    // The powers first, in a loop without branches, whose quads the processor overlaps; each
    // is then replaced by the segment's value.
    const int32_t end = i + (TABLE_SIZE - i) / 4 * 4;
    for (int32_t j = i; j < end; j += 4) {
        _mm256_storeu_pd(work + j, fastPowerQuad(LOG2_INPUT_OVER_256, j, y));
    }
    for (; i < end; i += 4) {
        const __m256d fast = _mm256_loadu_pd(work + i);
        const __m256d spread = _mm256_mul_pd(fast, margin);
        const __m128 low = _mm256_cvtpd_ps(_mm256_sub_pd(fast, spread));
        const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(fast, spread));
        if (_mm_movemask_ps(_mm_cmpeq_ps(low, high)) == 15 && !segment.zeroHeight) {
            // segment.at in all four lanes, in its order
            const __m256d r = _mm256_cvtps_pd(low);
            _mm256_storeu_pd(
                work + i,
                _mm256_add_pd(
                    _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(r, offsetPlusOne), offset), peak),
                    half));
        } else {
            double quad[4];
            _mm256_storeu_pd(quad, fast);
            for (int32_t k = 0; k < 4; ++k) {
                work[i + k] = segment.at(fastSegmentPower(i + k, quad[k], exponent32));
            }
        }
    }
    return i;
}
#  endif

#  ifdef TEVORLIN_HAVE_SSE2
// The segment's values from input i two at a time, by the rule of fastSegmentQuads.
int32_t fastSegmentPairs(double* work, int32_t i, double exponent32, const Segment& segment) {
    const __m128d y = _mm_set1_pd(exponent32);
    const __m128d margin = _mm_set1_pd(FAST_POW_MARGIN);
    const __m128d offsetPlusOne = _mm_set1_pd(segment.powerOffset + 1.0);
    const __m128d offset = _mm_set1_pd(segment.powerOffset);
    const __m128d peak = _mm_set1_pd(segment.peakValue);
    const __m128d half = _mm_set1_pd(0.5);
    // The powers first, as in fastSegmentQuads.
    const int32_t end = i + (TABLE_SIZE - i) / 2 * 2;
    for (int32_t j = i; j < end; j += 2) {
        _mm_storeu_pd(work + j, fastPowerPair(LOG2_INPUT_OVER_256, j, y));
    }
    for (; i < end; i += 2) {
        const __m128d fast = _mm_loadu_pd(work + i);
        const __m128d spread = _mm_mul_pd(fast, margin);
        const __m128 low = _mm_cvtpd_ps(_mm_sub_pd(fast, spread));
        const __m128 high = _mm_cvtpd_ps(_mm_add_pd(fast, spread));
        if ((_mm_movemask_ps(_mm_cmpeq_ps(low, high)) & 3) == 3 && !segment.zeroHeight) {
            // segment.at in both lanes, in its order
            const __m128d r = _mm_cvtps_pd(low);
            _mm_storeu_pd(
                work + i,
                _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_mul_pd(r, offsetPlusOne), offset), peak),
                           half));
        } else {
            double pair[2];
            _mm_storeu_pd(pair, fast);
            work[i] = segment.at(fastSegmentPower(i, pair[0], exponent32));
            work[i + 1] = segment.at(fastSegmentPower(i + 1, pair[1], exponent32));
        }
    }
    return i;
}
#  endif

// The segment's values from input `first` (at least 1) to 255 by the fast path, for a
// single-precision exponent from 1.8 to 5 (the analysed domain).
void fastSegment(double* work, int32_t first, double exponent32, const Segment& segment,
                 PowPath path) {
    int32_t i = first;
#  ifdef TEVORLIN_HAVE_AVX2
    if (path == PowPath::Fast && avx2Available()) {
        i = fastSegmentQuads(work, i, exponent32, segment);
    }
#  endif
#  ifdef TEVORLIN_HAVE_SSE2
    if (path == PowPath::Fast || path == PowPath::FastSse2) {
        i = fastSegmentPairs(work, i, exponent32, segment);
    }
#  else
    static_cast<void>(path);
#  endif
    for (; i < TABLE_SIZE; ++i) {
        const double fast = fastPowerAt(LOG2_INPUT_OVER_256, i, exponent32);
        work[i] = segment.at(fastSegmentPower(i, fast, exponent32));
    }
}
#endif

}  // namespace

void buildToeCurve(int32_t* curve, double gamma, const LevelParameters& levels, PowPath path) {
    double work[TABLE_SIZE];

    const double knee = solveKnee(levels.peakValue, gamma, 0.0, 256.0, path);
    const double slope = std::pow(knee * INPUT_STEP, gamma - 1.0);  // P
    // powerOffset = 256 / (((P * gamma) * maxCode) * peakFraction) - 1
    const double denominator =
        ((slope * gamma) * static_cast<double>(levels.maxCode)) * levels.peakFraction;
    // A curve of zero height would divide by zero here; it takes the limit of the segment as
    // the height falls to 0 instead.
    const bool zeroHeight = denominator == 0.0;
    const double powerOffset = zeroHeight ? 0.0 : 256.0 / denominator - 1.0;
    const int32_t toeLength = static_cast<int32_t>(knee);  // knee lies in [0, 256)
    const Segment segment{levels.peakValue, powerOffset, slope, gamma, zeroHeight};

    for (int32_t j = 0; j < toeLength; ++j) {
        work[j] = j;
    }
    // The segment: only the single-precision gamma reaches its powers.
    const auto exponent32 = static_cast<double>(static_cast<float>(gamma));
    int32_t i = toeLength;
#if TEVORLIN_FAST_PATH
    if (path != PowPath::Plain && exponent32 >= 1.8 && exponent32 <= GAMMA_MAX) {
        if (i == 0) {
            work[0] = segment.at(plainSegmentPower(0, exponent32));
            i = 1;
        }
        fastSegment(work, i, exponent32, segment, path);
        i = TABLE_SIZE;
    }
#else
    static_cast<void>(path);
#endif
    for (; i < TABLE_SIZE; ++i) {
        work[i] = segment.at(plainSegmentPower(i, exponent32));
    }

#if TEVORLIN_FAST_PATH && defined(TEVORLIN_HAVE_SSE2)
    if (path == PowPath::Fast || path == PowPath::FastSse2) {
        for (int32_t j = 0; j < toeLength; ++j) {
            curve[j] = j;  // what rounding the toe's whole values gives
        }
#  ifdef TEVORLIN_HAVE_AVX2
        if (path == PowPath::Fast && avx2Available()) {
            roundHalfUpTable(work, curve, toeLength);
            return;
        }
#  endif
        roundHalfUpPairs(work, curve, toeLength);
        return;
    }
#endif
    for (int32_t j = 0; j < TABLE_SIZE; ++j) {
        curve[j] = roundHalfUp(work[j]);
    }
}

}  // namespace tevorlin
