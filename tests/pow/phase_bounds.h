// SPDX-License-Identifier: MIT
// What the tests of the pow's phases against their stated bounds share: the arguments drawn
// over each phase's domain, the shards they are split in, and the verdict.
#ifndef TEVORLIN_TESTS_PHASE_BOUNDS_H
#define TEVORLIN_TESTS_PHASE_BOUNDS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "pow/mpfr_error.h"

namespace tevorlin::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#  define TEVORLIN_TESTS_SANITIZED 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#    define TEVORLIN_TESTS_SANITIZED 1
#  endif
#endif

// 10^6 arguments per phase, in shards that run side by side; under a sanitizer a tenth of
// them, since what it looks for shows on every path at once and the bounds are measured
// natively.
inline constexpr int SHARDS = 4;
#ifdef TEVORLIN_TESTS_SANITIZED
inline constexpr long DRAWS_PER_SHARD = 25000;
#else
inline constexpr long DRAWS_PER_SHARD = 250000;
#endif

inline double unit(std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

// A positive finite double: any binade (subnormals too), a base of the tables' curves (2^-17 to
// 256), or one within 2^-8 of 1, where ln x is small and its terms cancel most.
inline double drawBase(std::mt19937_64& random) {
    switch (random() % 3) {
    case 0: {
        const uint64_t bits = random() % 0x7FF0'0000'0000'0000ULL;
        return bits == 0 ? 1.5 : std::bit_cast<double>(bits);
    }
    case 1:
        return std::exp2(-17.0 + 25.0 * unit(random));
    default:
        return 1.0 + (2.0 * unit(random) - 1.0) * 0x1p-8;
    }
}

// An exponent of magnitude from yMin to yMax (half of them in the top quarter, where ln x's
// error weighs most) and a base x = e^v with |y v| <= tMax, so that x^y stays in the normal
// range.
inline std::pair<double, double> drawPowArguments(std::mt19937_64& random, double yMax, double tMax,
                                                  double yMin = 0.0) {
    const double sign = random() % 2 == 0 ? 1.0 : -1.0;
    const double share = random() % 2 == 0 ? unit(random) : 0.75 + 0.25 * unit(random);
    const double y = sign * (yMin + (yMax - yMin) * share);
    const double vMax = std::min(700.0, tMax / std::fabs(y));
    const double x = std::exp((2.0 * unit(random) - 1.0) * vMax);
    return {x == 1.0 ? 1.25 : x, y};
}

inline void expectWithin(const WorstError& worst, double bound, const char* what) {
    std::printf("%s: largest error 2^%.2f (bound 2^%.2f) at %s\n", what, std::log2(worst.error),
                std::log2(bound), worst.where.c_str());
    EXPECT_LE(worst.error, bound) << what << " at " << worst.where;
}

// The tests' fixture: a shard's own random numbers for each phase.
class ShardedTest : public ::testing::TestWithParam<int> {
protected:
    std::mt19937_64 randomFor(uint64_t phase) const {
        return std::mt19937_64(phase * 64 + static_cast<uint64_t>(GetParam()));
    }
};

}  // namespace tevorlin::test

#endif  // TEVORLIN_TESTS_PHASE_BOUNDS_H
