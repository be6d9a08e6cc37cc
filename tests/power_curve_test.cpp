// SPDX-License-Identifier: MIT
// The power curve (gamma up to 1.9): reference tables and the floors it must keep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "curve_test_support.h"

namespace tevorlin::test {
namespace {

// Checks the tables that generate returns for gammas from 0 to 1.9, each made from a gamma, two
// scaling settings and a mode pair. Fixed examples pin the exact codes at chosen entries, two
// tests isolate the extremes where either the height or the floors decide every entry, and a sweep
// then checks only properties that hold for any setting. The tests share no state, so they can run
// in any order.
class PowerCurveExample : public ::testing::TestWithParam<ExampleTable> {};

TEST_P(PowerCurveExample, MatchesReferenceTable) { expectExample(GetParam()); }

// The first and last codes pin both rounding and scale: in Linear4095 entry 9 is 9 * 4095 / 255 =
// 144.53, hence 145 rather than 144. In the range 127 example the tail is the slope floor itself,
// ending at 2 * 255 - 36 = 474.
INSTANTIATE_TEST_SUITE_P(Reference, PowerCurveExample,
                         ::testing::Values(ExampleTable{"Linear4095",
                                                        {1.0, 16, 255, 1, 0},
                                                        {0, 16, 32, 48, 64, 80, 96, 112, 128, 145,
                                                         161, 177},
                                                        {4047, 4063, 4079, 4095},
                                                        1},
                                           ExampleTable{"Gamma1_9Range4095",
                                                        {1.9, 16, 255, 1, 0},
                                                        {0, 1, 2, 3, 4, 5},
                                                        {3944, 3974, 4004, 4034, 4065, 4095},
                                                        UNCHECKED},
                                           ExampleTable{"SlopeFloorTakesOverInRange127",
                                                        {1.9, 1, 255, 0, 0},
                                                        identity(12),
                                                        {468, 470, 472, 474},
                                                        UNCHECKED}),
                         exampleName);

// The height is 4095 * 128 / 255 = 2055.53, rounded to 2056. That is far above the floors' highest
// value, 474, so no entry may differ.
TEST(PowerCurve, GammaZeroIsFlatAtFullHeightIncludingEntryZero) {
    // pow(0, 0) is 1, so entry 0 carries the full height too.
    EXPECT_THAT(generate({0.0, 16, 128, 1, 0}), ::testing::Each(2056));
}

// With a height within half a code of zero only the floors are left: max(i, 2i - 36).
TEST(PowerCurve, NegligibleHeightLeavesOnlyTheFloors) {
    // A zero peak scale removes the height even at gamma 0, where the power is 1. The calls with
    // modes 7 and -1 and sub-mode 9 have a nonzero peak scale, yet must give the same floors.
    const Call calls[] = {
        {0.0, 16, 0, 1, 0},   {1.0, 16, 0, 1, 0},    {1.9, 256, 0, 3, 3},
        {0.5, 16, 255, 7, 0}, {1.9, 16, 128, -1, 0}, {0.0, 16, 1, 3, 9},
    };
    for (const Call& c : calls) {
        const Table table = generate(c);
        for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
            // The two floors meet at i = 36; below it i is the larger, above it 2i - 36.
            ASSERT_EQ(table[static_cast<size_t>(i)], std::max(i, 2 * i - 36))
                << c << " entry " << i;
        }
    }
}

// Over a sweep of settings, every entry keeps both floors and the curve never falls.
TEST(PowerCurve, FloorsHoldAndCurveRisesAcrossSettings) {
    const int32_t modes[][2] = {{0, 0}, {1, 0}, {3, 0}, {3, 3}, {5, 0}};
    const int32_t multipliers[] = {0, 1, 16, 256};
    const int32_t peakScales[] = {0, 1, 128, 255};
    // Whole steps divided by 100 keep rounding errors from piling up, so the last gamma is exactly
    // the double 1.9.
    for (int step = 0; step <= 190; step += 5) {
        const double gamma = step / 100.0;
        for (const auto& m : modes) {
            for (int32_t multiplier : multipliers) {
                for (int32_t peakScale : peakScales) {
                    const Call c{gamma, multiplier, peakScale, m[0], m[1]};
                    const Table table = generate(c);
                    for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
                        const int32_t entry = table[static_cast<size_t>(i)];
                        ASSERT_GE(entry, i) << c << " entry " << i;
                        ASSERT_GE(entry, 2 * i - 36) << c << " entry " << i;
                        // Entry 0 has no predecessor. Equal neighbours pass, as they must: gamma 0
                        // gives a flat table.
                        if (i > 0) {
                            ASSERT_GE(entry, table[static_cast<size_t>(i - 1)])
                                << c << " entry " << i;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tevorlin::test
