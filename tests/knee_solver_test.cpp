// SPDX-License-Identifier: MIT
// The knee solver: reference knees, the bracket's grid and its exits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

constexpr double KNEE_GRID = 1.0 / 131072.0;  // 2^-17: the finest step the bisection takes

struct KneeCase {
    double peakValue;
    double gamma;
    double expected;  // to five decimals
};

std::ostream& operator<<(std::ostream& out, const KneeCase& k) {
    return out << "{peakValue " << k.peakValue << ", gamma " << k.gamma << "}";
}

class KneeSolverExample : public ::testing::TestWithParam<KneeCase> {};

TEST_P(KneeSolverExample, MatchesReferenceKneeOnTheBisectionGrid) {
    const KneeCase& k = GetParam();
    const double knee = solveKnee(k.peakValue, k.gamma, 0.0, 256.0);
    EXPECT_NEAR(knee, k.expected, 0.5e-5);
    const double steps = knee / KNEE_GRID;
    EXPECT_EQ(steps, std::floor(steps)) << "knee " << knee << " is off the 2^-17 grid";
}

INSTANTIATE_TEST_SUITE_P(Reference, KneeSolverExample,
                         ::testing::Values(KneeCase{4095.0, 2.2, 13.18935},
                                           KneeCase{511.0, 2.5, 94.92001},  // residual test ends it
                                           KneeCase{131071.0, 2.2, 0.73310},
                                           KneeCase{8191.0, 5.0, 72.11030}));

TEST(KneeSolver, Range4095Gamma2_2IsExactMultipleOfGrid) {
    EXPECT_EQ(solveKnee(4095.0, 2.2, 0.0, 256.0), 1728755.0 * KNEE_GRID);
}

// With peakValue at most 256.5 the residual never reaches zero, so lo climbs to the top.
TEST(KneeSolver, LowPeakEndsOneGridStepBelow256) {
    for (double gamma : {std::nextafter(1.9, 2.0), 1.95, 2.2, 3.0, 5.0}) {
        EXPECT_EQ(solveKnee(255.0, gamma, 0.0, 256.0), 256.0 - KNEE_GRID) << "gamma " << gamma;
        EXPECT_EQ(solveKnee(0.0, gamma, 0.0, 256.0), 256.0 - KNEE_GRID) << "gamma " << gamma;
    }
}

TEST(KneeSolver, KneeStaysInsideTheBracketForHugePeaks) {
    const double knee = solveKnee(1e15, 2.0, 0.0, 256.0);
    EXPECT_GE(knee, KNEE_GRID);
    EXPECT_LT(knee, 1.0);
}

// A peak whose residual vanishes at the first midpoint ends the search there.
TEST(KneeSolver, ZeroResidualAtFirstMidpointReturns128) {
    const double gamma = 2.2;
    const double e = 1.0 - gamma;
    const double peakValue =
        ((std::pow(128.0, e) * std::pow(256.0, gamma)) / gamma - (e * 128.0) / gamma) + 0.5;
    EXPECT_EQ(solveKnee(peakValue, gamma, 0.0, 256.0), 128.0);
    EXPECT_NE(solveKnee(peakValue * 1.001, gamma, 0.0, 256.0), 128.0);
}

TEST(KneeSolver, NanResidualReturnsZero) {
    EXPECT_EQ(solveKnee(4095.0, std::numeric_limits<double>::quiet_NaN(), 0.0, 256.0), 0.0);
}

}  // namespace
}  // namespace tevorlin
