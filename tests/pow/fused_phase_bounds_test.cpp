// SPDX-License-Identifier: MIT
// The pow's fused first phase called on its own against MPFR, where the processor has FMA, and
// held to the bounds its code states: ln x within FUSED_LOG_BOUND, exp t within
// FUSED_PHASE_BOUND for |y| up to FUSED_PHASE_Y_MAX. 10^6 arguments each, in shards.
#include <gtest/gtest.h>

#include <cmath>

#include "pow/correctly_rounded_pow.h"
#include "pow/first_phase_fused.h"
#include "pow/mpfr_error.h"
#include "pow/phase_bounds.h"

namespace tevorlin {
namespace {

using test::drawBase;
using test::drawPowArguments;
using test::DRAWS_PER_SHARD;
using test::expectWithin;
using test::Real;
using test::SHARDS;
using test::WorstError;

constexpr mpfr_prec_t PRECISION = 200;

class FusedPhaseBounds : public test::ShardedTest {
protected:
    void SetUp() override {
        // cppcheck-suppress knownConditionTrueFalse ; false only in builds without the phase
        if (!fusedFirstPhaseRuns()) {
            GTEST_SKIP() << "the processor or the system has no FMA: the fused phase never runs";
        }
    }
};

TEST_P(FusedPhaseBounds, LogWithinLogBound) {
    auto random = randomFor(3);
    Real exact(PRECISION);
    Real approximation(PRECISION);
    WorstError worst;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        const double x = drawBase(random);
        const DoubleDouble log = fusedFirstPhaseLog(x);
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_log(exact.get(), exact.get(), MPFR_RNDN);
        mpfr_set_d(approximation.get(), log.hi, MPFR_RNDN);
        mpfr_add_d(approximation.get(), approximation.get(), log.lo, MPFR_RNDN);
        worst.add(test::absoluteError(approximation.get(), exact.get()), "x = %a", x);
    }
    expectWithin(worst, FUSED_LOG_BOUND, "fused phase, ln x (absolute)");
}

TEST_P(FusedPhaseBounds, ExpWithinItsBound) {
    auto random = randomFor(4);
    Real exact(PRECISION);
    Real exponent(PRECISION);
    Real approximation(PRECISION);
    WorstError worst;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        // A quarter with small exponents, whose bases reach every binade.
        const auto [x, y] = drawPowArguments(random, k % 4 == 0 ? 0.5 : FUSED_PHASE_Y_MAX, 705.0);
        const ScaledDoubleDouble power = fusedFirstPhaseExp(y, fusedFirstPhaseLog(x));
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_set_d(exponent.get(), y, MPFR_RNDN);
        mpfr_pow(exact.get(), exact.get(), exponent.get(), MPFR_RNDN);
        mpfr_set_d(approximation.get(), power.value.hi, MPFR_RNDN);
        mpfr_add_d(approximation.get(), approximation.get(), power.value.lo, MPFR_RNDN);
        mpfr_mul_2si(approximation.get(), approximation.get(), power.scale, MPFR_RNDN);
        worst.add(test::relativeError(approximation.get(), exact.get()), "pow(%a, %a)", x, y);
    }
    expectWithin(worst, FUSED_PHASE_BOUND, "fused phase, exp(y ln x) (relative)");
}

INSTANTIATE_TEST_SUITE_P(Shards, FusedPhaseBounds, ::testing::Range(0, SHARDS));

// On the tables' arguments the fused phase decides all but a few in a million, each as the
// pow does: a radius too wide, or a test that never passes, would leave its speed unseen.
TEST(FusedPhase, DecidesTheTablesPowersAsThePowDoes) {
    // cppcheck-suppress knownConditionTrueFalse ; false only in builds without the phase
    if (!fusedFirstPhaseRuns()) {
        GTEST_SKIP() << "the processor or the system has no FMA: the fused phase never runs";
    }
    long undecided = 0;
    long draws = 0;
    for (int gammaStep = 1; gammaStep <= 500; ++gammaStep) {
        const double gamma = gammaStep * 0.01;
        const bool toe = gamma > 1.9;
        const double y = toe ? static_cast<double>(static_cast<float>(gamma)) : gamma;
        for (int i = 1; i < 256; ++i) {
            const double x = i / (toe ? 256.0 : 255.0);
            const double decided = fusedFirstPhasePow(x, y);
            ++draws;
            if (decided == 0.0) {
                ++undecided;
                continue;
            }
            ASSERT_EQ(decided, correctlyRoundedPow(x, y)) << "pow(" << x << ", " << y << ")";
        }
    }
    // Exact powers (whole and half-whole y of the toe's bases) are left to the exact cases.
    EXPECT_LT(undecided, draws / 200) << undecided << " of " << draws << " left undecided";
}

}  // namespace
}  // namespace tevorlin
