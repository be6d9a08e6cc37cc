// SPDX-License-Identifier: MIT
// The fast path, at every width this machine runs, against the plain computation, table for table:
// the reference sweep and a million random calls across every shape, mode and range.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fast_path_widths.h"
#include "reference_sweep.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

using Table = std::array<int32_t, TABLE_SIZE>;

struct Arguments {
    double gamma;
    int32_t levelMultiplier, peakScale, mode, subMode;
};

// Every width's table for the same call against the plain one; false, with a message, where
// one differs.
::testing::AssertionResult sameTables(const Arguments& a) {
    static const std::vector<PowPath> widths = [] {
        std::vector<PowPath> all = test::runnableFastWidths();
        all.insert(all.begin(), PowPath::Fast);
        return all;
    }();
    Table plain;
    plain.fill(0x5A5A5A5A);
    const int32_t plainStatus = generateGammaCurve(plain.data(), a.gamma, a.levelMultiplier,
                                                   a.peakScale, a.mode, a.subMode, PowPath::Plain);
    for (const PowPath width : widths) {
        Table fast;
        fast.fill(0x5A5A5A5A);
        const int32_t fastStatus = generateGammaCurve(fast.data(), a.gamma, a.levelMultiplier,
                                                      a.peakScale, a.mode, a.subMode, width);
        if (fastStatus == plainStatus && fast == plain) {
            continue;
        }
        size_t i = 0;
        while (i + 1 < fast.size() && fast[i] == plain[i]) {
            ++i;
        }
        return ::testing::AssertionFailure()
               << "gamma " << std::hexfloat << a.gamma << std::defaultfloat << ", multiplier "
               << a.levelMultiplier << ", peak scale " << a.peakScale << ", mode " << a.mode << "/"
               << a.subMode << ": entry " << i << " is " << fast[i] << " on the "
               << test::widthName(width) << " path, " << plain[i] << " on the plain one";
    }
    return ::testing::AssertionSuccess();
}

TEST(FastPath, ReferenceSweepMatchesThePlainComputation) {
    if (!FAST_PATH_BUILT) {
        GTEST_SKIP() << "built without the fast path";
    }
    for (int range = 0; range < REFERENCE_SWEEP_RANGES; ++range) {
        const SweepRange r = referenceSweepRange(range);
        for (int g = 0; g < REFERENCE_SWEEP_GAMMAS; ++g) {
            ASSERT_TRUE(sameTables(
                {referenceSweepGamma(g), r.levelMultiplier, r.peakScale, r.mode, r.subMode}));
        }
    }
}

// A gamma from 0 to 5, weighted toward the values where paths could part: the threshold and
// its neighbours, single-precision values (exact in the toe loop), round decimals, whole and
// half numbers (4 and 5 among them, whose powers of some bases are float ties).
double randomGamma(std::mt19937_64& random) {
    std::uniform_real_distribution<double> anywhere(0.0, 5.0);
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0: {
        double gamma = 1.9;
        for (int steps = std::uniform_int_distribution<int>(-8, 8)(random); steps != 0;) {
            gamma = std::nextafter(gamma, steps > 0 ? 5.0 : 0.0);
            steps += steps > 0 ? -1 : 1;
        }
        return gamma;
    }
    case 1:
    case 2:
        return static_cast<double>(static_cast<float>(anywhere(random)));
    case 3:
        return std::uniform_int_distribution<int>(0, 500)(random) / 100.0;
    case 4:
        return std::uniform_int_distribution<int>(0, 10)(random) * 0.5;
    default:
        return anywhere(random);
    }
}

int32_t randomMultiplier(std::mt19937_64& random) {
    constexpr int32_t COMMON[] = {1, 2, 16, 256, 0, -1, 4096, 1 << 22, 2147483647};
    if (std::uniform_int_distribution<int>(0, 3)(random) > 0) {
        return COMMON[std::uniform_int_distribution<size_t>(0, std::size(COMMON) - 1)(random)];
    }
    return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(random);
}

class FastPathRandom : public ::testing::TestWithParam<int> {};

// 8 shards of 125,000 calls: a million in all; under qemu, where a call costs some seventy
// native ones, the build asks for fewer.
#ifndef TEVORLIN_RANDOM_SHARDS
#  define TEVORLIN_RANDOM_SHARDS 8
#endif
TEST_P(FastPathRandom, MatchesThePlainComputation) {
    if (!FAST_PATH_BUILT) {
        GTEST_SKIP() << "built without the fast path";
    }
    std::mt19937_64 random(0x7E5F0000U + static_cast<unsigned>(GetParam()));
    for (int call = 0; call < 125000; ++call) {
        const Arguments a{randomGamma(random), randomMultiplier(random),
                          std::uniform_int_distribution<int32_t>(-300, 300)(random),
                          std::uniform_int_distribution<int32_t>(-1, 4)(random),
                          std::uniform_int_distribution<int32_t>(-1, 4)(random)};
        ASSERT_TRUE(sameTables(a));
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, FastPathRandom, ::testing::Range(0, TEVORLIN_RANDOM_SHARDS));

}  // namespace
}  // namespace tevorlin
