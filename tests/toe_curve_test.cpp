// SPDX-License-Identifier: MIT
// The toe curve (gamma above 1.9): reference tables, the toe itself, and zero height.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "curve_test_support.h"
#include "tevorlin_internal.h"

namespace tevorlin::test {
namespace {

class ToeCurveExample : public ::testing::TestWithParam<ExampleTable> {};

TEST_P(ToeCurveExample, MatchesReferenceTable) { expectExample(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Reference, ToeCurveExample,
    ::testing::Values(
        // The typical call: 12 is followed by 14, the segment starting one code above the toe.
        ExampleTable{"Typical4095",
                     {2.2, 16, 255, 1, 0},
                     identityThen(13, {14, 15, 16, 17}),
                     {3956, 3991, 4026, 4060},
                     13},
        ExampleTable{"NoToeInRange131071",
                     {2.2, 256, 255, 3, 3},
                     {0, 1, 3, 7, 14, 23, 34, 48, 64, 83, 104, 129},
                     {126608, 127716, 128829, 129948},
                     2},
        ExampleTable{"Gamma5Range8191",
                     {5.0, 32, 255, 3, 2},
                     identityThen(72, {73}),
                     {7576, 7726, 7879, 8034},
                     72},
        ExampleTable{"Range255IsAllToe", {2.2, 2, 255, 0, 0}, identity(256), {254, 255}, 256},
        ExampleTable{"Range127EndsBelowToe", {1.95, 1, 255, 0, 0}, identity(255), {254, 127}, 255},
        ExampleTable{
            "UnknownModeEndsAtMinusOne", {2.2, 16, 255, 9, 0}, identity(255), {254, -1}, 255},
        // Zero height takes the segment's limit instead of dividing by zero.
        ExampleTable{"ZeroHeight", {2.2, 16, 0, 1, 0}, identity(255), {254, 0}, 255},
        ExampleTable{"HeightOneStep", {2.2, 16, 1, 1, 0}, identity(255), {254, 16}, 255},
        ExampleTable{"NegativeHeightOneStep", {2.2, 16, -1, 1, 0}, identity(255), {254, -16}, 255}),
    exampleName);

TEST(ToeCurve, TypicalCallDerivesReferenceSlopeAndOffset) {
    // P and powerOffset as the reference walk-through of the typical call gives them.
    const double knee = solveKnee(4095.0, 2.2, 0.0, 256.0);
    const double slope = std::pow(knee * 0.00390625, 1.2);
    EXPECT_NEAR(slope, 0.028470, 0.5e-6);
    EXPECT_NEAR(256.0 / (((slope * 2.2) * 4095.0) * 1.0) - 1.0, -0.0018792, 0.5e-7);
}

// Zero height stays finite for every gamma and range: no NaN reaches the table.
TEST(ToeCurve, ZeroHeightNeverYieldsTheNanCode) {
    for (double gamma : {std::nextafter(1.9, 2.0), 2.2, 3.7, 5.0}) {
        for (int32_t mode : {0, 1, 3, 8}) {
            const Table table = generate({gamma, 16, 0, mode, 3});
            EXPECT_THAT(head(table, 255), ::testing::ElementsAreArray(identity(255)));
            EXPECT_EQ(table[255], 0) << "gamma " << gamma << " mode " << mode;
        }
    }
}

// Below the knee every entry is its own index, whatever the settings.
TEST(ToeCurve, ToeEntriesEqualTheirIndexAcrossSettings) {
    const int32_t modes[][2] = {{0, 0}, {1, 0}, {3, 0}, {3, 3}, {6, 0}};
    for (int step = 191; step <= 500; step += 7) {
        const double gamma = step / 100.0;
        for (const auto& m : modes) {
            for (int32_t multiplier : {1, 2, 16, 256}) {
                for (int32_t peakScale : {0, 1, 128, 255}) {
                    const Call c{gamma, multiplier, peakScale, m[0], m[1]};
                    const LevelParameters levels =
                        deriveLevelParameters(multiplier, peakScale, m[0], m[1]);
                    const int toeLength =
                        static_cast<int>(solveKnee(levels.peakValue, gamma, 0.0, 256.0));
                    const Table table = generate(c);
                    EXPECT_GE(identityPrefix(table), toeLength) << c;
                }
            }
        }
    }
}

// Codes beyond the 32-bit range saturate instead of wrapping or trapping.
TEST(ToeCurve, OutOfRangeValuesSaturate) {
    // 2^22 * 512 - 1 = 2^31 - 1, and peakScale 510 doubles it.
    EXPECT_EQ(generate({2.2, 4194304, 510, 3, 3})[255], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(generate({2.2, 4194304, -510, 3, 3})[255], std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace tevorlin::test
