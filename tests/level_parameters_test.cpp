// SPDX-License-Identifier: MIT
// The output range derived from the mode arguments and the multiplier.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "plain/level_rules.h"
#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

struct BaseLevelsCase {
    int32_t mode;
    int32_t subMode;
    // Zero stands for a mode, or a subMode of mode 3, that the table doesn't know.
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case through it when a test
// fails; without it the parameter would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const BaseLevelsCase& c) {
    return out << "{mode " << c.mode << ", subMode " << c.subMode << "}";
}

class BaseLevels : public ::testing::TestWithParam<BaseLevelsCase> {};

TEST_P(BaseLevels, FollowsModeTable) {
    const BaseLevelsCase& c = GetParam();
    EXPECT_EQ(selectBaseLevels(c.mode, c.subMode), c.expected);
}

constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();

// In mode 3 the result doubles with each subMode, 64 * 2^subMode for 0 to 3, so subMode 3 gives
// 512. The cases at -1 and 4 pin both edges of that range, and the int32_t extremes check that
// far-off arguments also end in 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, BaseLevels,
    ::testing::Values(
        // subMode matters only in mode 3
        BaseLevelsCase{0, 0, 128}, BaseLevelsCase{0, 3, 128}, BaseLevelsCase{0, -1, 128},
        BaseLevelsCase{0, INT_MAX32, 128}, BaseLevelsCase{1, 0, 256}, BaseLevelsCase{1, 2, 256},
        BaseLevelsCase{1, 99, 256}, BaseLevelsCase{2, 0, 128}, BaseLevelsCase{2, 3, 128},
        BaseLevelsCase{2, INT_MIN32, 128}, BaseLevelsCase{3, 0, 64}, BaseLevelsCase{3, 1, 128},
        BaseLevelsCase{3, 2, 256}, BaseLevelsCase{3, 3, 512}, BaseLevelsCase{3, -1, 0},
        BaseLevelsCase{3, 4, 0}, BaseLevelsCase{-1, 0, 0}, BaseLevelsCase{4, 0, 0},
        BaseLevelsCase{4, 3, 0}, BaseLevelsCase{INT_MIN32, 0, 0}, BaseLevelsCase{INT_MAX32, 1, 0}));

struct MaxCodeCase {
    int32_t levelMultiplier;
    int32_t mode;
    int32_t subMode;
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const MaxCodeCase& c) {
    return out << "{multiplier " << c.levelMultiplier << ", mode " << c.mode << "/" << c.subMode
               << "}";
}

class MaxCode : public ::testing::TestWithParam<MaxCodeCase> {};

TEST_P(MaxCode, IsMultiplierTimesBaseLevelsMinusOneModulo2To32) {
    const MaxCodeCase& c = GetParam();
    // The peak scale stays at 255 because only maxCode is compared here.
    EXPECT_EQ(deriveLevelParameters(c.levelMultiplier, 255, c.mode, c.subMode).maxCode, c.expected);
}

// Worked through: 4194304 * 512 is 2^31, which int32_t can't hold until the 1 is subtracted, and
// INT_MIN32 * 64 is a multiple of 2^32, so it wraps to 0 and gives -1. A maxCode of -1 therefore
// doesn't tell an unknown mode from a zero or wrapped product.
INSTANTIATE_TEST_SUITE_P(
    Ranges, MaxCode,
    ::testing::Values(MaxCodeCase{16, 1, 0, 4095}, MaxCodeCase{256, 3, 3, 131071},
                      MaxCodeCase{1, 0, 0, 127}, MaxCodeCase{0, 1, 0, -1},
                      MaxCodeCase{16, 9, 0, -1},  // unknown mode: baseLevels 0
                      MaxCodeCase{-1, 1, 0, -257},
                      // wrapping beyond 32 bits
                      MaxCodeCase{4194304, 3, 3, INT_MAX32},  // 2^31 - 1
                      MaxCodeCase{8388608, 3, 3, -1},         // 2^32 wraps to 0
                      MaxCodeCase{INT_MAX32, 1, 0, -257},     // (2^31 - 1) * 256 mod 2^32 - 1
                      MaxCodeCase{INT_MIN32, 3, 0, -1}));

// The comparisons are exact, with no tolerance.
TEST(LevelParameters, PeakIsFractionOfFullRange) {
    const LevelParameters full = deriveLevelParameters(16, 255, 1, 0);
    EXPECT_EQ(full.peakFraction, 1.0);
    EXPECT_EQ(full.peakValue, 4095.0);
    const LevelParameters half = deriveLevelParameters(16, 128, 1, 0);
    EXPECT_EQ(half.peakFraction, 128.0 / 255.0);
    // The expected value divides by 255 before multiplying by 4095; another order could round
    // differently and fail the exact comparison.
    EXPECT_EQ(half.peakValue, (128.0 / 255.0) * 4095.0);
    const LevelParameters none = deriveLevelParameters(16, 0, 1, 0);
    EXPECT_EQ(none.peakValue, 0.0);
}

}  // namespace
}  // namespace tevorlin
