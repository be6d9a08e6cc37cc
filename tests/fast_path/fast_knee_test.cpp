// SPDX-License-Identifier: MIT
// The fast knee solver against the plain bisection, knee for knee: across heights and gammas,
// at random, and where a mid's residual lies next to +-1e-4. Built once more with every
// prediction spoilt (fast_knee_wrong_guess_test), every call must fall back to the plain
// bisection and still give its knee: the proof refuses what it cannot prove.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fast/counters.h"
#include "tevorlin_internal.h"

#ifndef TEVORLIN_KNEE_GUESS_OFFSET
#  define TEVORLIN_KNEE_GUESS_OFFSET 0
#endif

namespace tevorlin {
namespace {

constexpr bool EVERY_GUESS_WRONG = TEVORLIN_KNEE_GUESS_OFFSET != 0;

// Both solvers' knees for the same height and gamma; false, with a message, where they differ
// (or, with every guess wrong and `guessWasRight`, where the fast solver did not fall back).
::testing::AssertionResult sameKnee(double peakValue, double gamma, bool guessWasRight = true) {
    const long fallbacksBefore = kneeFallbacks;
    const double fast = solveKnee(peakValue, gamma, 0.0, 256.0, PowPath::Fast);
    const double plain = solveKnee(peakValue, gamma, 0.0, 256.0, PowPath::Plain);
    const bool fellBack = kneeFallbacks > fallbacksBefore;
    if (fast == plain && (fellBack || !EVERY_GUESS_WRONG || !guessWasRight)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << std::hexfloat << "peakValue " << peakValue << ", gamma " << gamma << ": knee " << fast
           << " on the fast path, " << plain << " on the plain one"
           << (fellBack ? "" : ", no fallback");
}

TEST(FastKnee, MatchesThePlainBisectionAcrossHeightsAndGammas) {
    // Heights around the ends of the search (no zero in the bracket below 256.5, a zero
    // below the first mid for the largest), every common range, and negative ones.
    constexpr double HEIGHTS[] = {-1e6,   -0.5,   0.0,     0.25,     0.5,          0.5001, 1.0,
                                  127.0,  255.0,  256.4,   256.5,    256.6,        300.0,  511.0,
                                  4095.0, 8191.0, 65535.0, 131071.0, 2147483647.0, 1e15,   0x1p60};
    const double gammas[] = {
        std::nextafter(1.9, 5.0), 1.95, 2.0, 2.2, 2.5, std::exp(1.0), 3.0, 4.0, 4.5,
        std::nextafter(5.0, 0.0), 5.0};
    for (const double peakValue : HEIGHTS) {
        for (const double gamma : gammas) {
            EXPECT_TRUE(sameKnee(peakValue, gamma));
        }
    }
}

TEST(FastKnee, MatchesThePlainBisectionAtRandom) {
    std::mt19937_64 random(0x4B4E4545U);
    std::uniform_real_distribution<double> gamma(1.9, 5.0);
    std::uniform_real_distribution<double> log2Height(-2.0, 40.0);
    for (int call = 0; call < 200000; ++call) {
        const double g = gamma(random);
        ASSERT_TRUE(sameKnee(std::exp2(log2Height(random)), g > 1.9 ? g : 5.0));
    }
}

// Heights that put r(m) within a few ulps of +-1e-4 at a mid m, which the search then meets:
// its decision there is the closest there is, and the fast solver must still make it as the
// plain bisection does. (Here the prediction itself may miss by a unit, so a spoilt one may
// be right.)
TEST(FastKnee, MatchesThePlainBisectionWhereAResidualMeetsTheTolerance) {
    constexpr double MIDS[] = {0.75, 13.1875, 37.0625, 94.5, 200.25, 255.9921875};
    constexpr double GAMMAS[] = {2.2, 3.0, 5.0};
    const long fallbacksBefore = kneeFallbacks;
    for (const double m : MIDS) {
        for (const double gamma : GAMMAS) {
            for (const double edge : {1e-4, -1e-4}) {
                // r(m) = ((m^e A) / gamma - (e m) / gamma - peakValue) + 0.5 = edge
                const double e = 1.0 - gamma;
                double peakValue = (std::pow(m, e) * std::pow(256.0, gamma)) / gamma -
                                   (e * m) / gamma + 0.5 - edge;
                for (int ulp = 0; ulp < 4; ++ulp) {
                    peakValue = std::nextafter(peakValue, 0.0);
                }
                for (int ulp = -4; ulp <= 4; ++ulp) {
                    EXPECT_TRUE(sameKnee(peakValue, gamma, false)) << "mid " << m;
                    peakValue = std::nextafter(peakValue, 1e300);
                }
            }
        }
    }
    EXPECT_GT(kneeFallbacks, fallbacksBefore) << "no case was left to the plain bisection";
}

}  // namespace
}  // namespace tevorlin
