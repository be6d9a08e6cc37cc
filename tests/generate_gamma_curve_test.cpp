// SPDX-License-Identifier: MIT
// GeneratedGammaCurve: which calls it accepts, what a rejection leaves, and which shape it picks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "curve_test_support.h"
#include "tevorlin_internal.h"

namespace tevorlin::test {
namespace {

constexpr int32_t SENTINEL = -123456789;
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class AcceptedGamma : public ::testing::TestWithParam<double> {};

// Two different starting sentinels give the same table only if every entry was written.
TEST_P(AcceptedGamma, WritesEveryEntry) {
    const Call c{GetParam(), 16, 255, 1, 0};
    EXPECT_EQ(generate(c, SENTINEL), generate(c, ~SENTINEL)) << c;
}

INSTANTIATE_TEST_SUITE_P(Bounds, AcceptedGamma,
                         ::testing::Values(0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                                           1.9, std::nextafter(1.9, INF), 2.2, 5.0));

class RejectedGamma : public ::testing::TestWithParam<double> {};

TEST_P(RejectedGamma, ReturnsMinusOneAndLeavesTableUntouched) {
    Table table = filledWith(SENTINEL);
    EXPECT_EQ(GeneratedGammaCurve(table.data(), GetParam(), 16, 255, 1, 0), TEVORLIN_REJECTED);
    EXPECT_THAT(table, ::testing::Each(SENTINEL));
}

INSTANTIATE_TEST_SUITE_P(OutsideZeroToFive, RejectedGamma,
                         ::testing::Values(-1e-9, 5.0 + 1e-9, std::nextafter(5.0, INF),
                                           -std::numeric_limits<double>::denorm_min(), INF, -INF,
                                           NaN, -NaN));

TEST(GeneratedGammaCurve, NullTableIsRejected) {
    EXPECT_EQ(GeneratedGammaCurve(nullptr, 2.2, 16, 255, 1, 0), TEVORLIN_REJECTED);
    EXPECT_EQ(GeneratedGammaCurve(nullptr, 1.0, 16, 255, 1, 0), TEVORLIN_REJECTED);
    EXPECT_EQ(GeneratedGammaCurve(nullptr, NaN, 16, 255, 1, 0), TEVORLIN_REJECTED);
}

// 1.9 itself takes the power curve; the next double above it takes the toe curve.
TEST(GeneratedGammaCurve, ShapeSwitchesJustAbove1_9) {
    const LevelParameters levels = deriveLevelParameters(16, 255, 1, 0);
    const double above = std::nextafter(1.9, INF);
    Table power{};
    Table toe{};
    buildPowerCurve(power.data(), 1.9, levels);
    buildToeCurve(toe.data(), above, levels);
    ASSERT_NE(power, toe);
    EXPECT_EQ(generate({1.9, 16, 255, 1, 0}), power);
    EXPECT_EQ(generate({above, 16, 255, 1, 0}), toe);
}

// Arguments other than gamma are not validated: odd ones still give a full table.
TEST(GeneratedGammaCurve, UnvalidatedArgumentsStillFillTheTable) {
    const Call calls[] = {
        {2.2, 16, 255, 3, 4},
        {1.0, 16, 255, 3, -1},
        {2.2, 16, 255, -1, 0},
        {1.0, 0, 255, 1, 0},
        {2.2, -5, 300, 1, 0},
        {3.0, 16, -255, 2, 0},
        {1.5, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 3, 3},
    };
    for (const Call& c : calls) {
        EXPECT_EQ(generate(c, SENTINEL), generate(c, ~SENTINEL)) << c;
    }
}

}  // namespace
}  // namespace tevorlin::test
