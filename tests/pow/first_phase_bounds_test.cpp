// SPDX-License-Identifier: MIT
// The pow's first phase called on its own against MPFR, over its whole domain, and held to the
// bounds its code states: ln x within LOG_BOUND, exp t within FIRST_PHASE_BOUND for |y| up to
// FIRST_PHASE_Y_MAX and within FIRST_PHASE_WIDE_BOUND beyond it, up to FIRST_PHASE_WIDE_Y_MAX.
// A bound that a change to the code breaks fails here even where no result misrounds yet.
// 10^6 arguments each, in shards that run side by side.
#include <gtest/gtest.h>

#include <cmath>

#include "pow/first_phase.h"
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

class FirstPhaseBounds : public test::ShardedTest {};

TEST_P(FirstPhaseBounds, LogWithinLogBound) {
    auto random = randomFor(1);
    Real exact(PRECISION);
    Real approximation(PRECISION);
    WorstError worst;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        const double x = drawBase(random);
        const LogOfX log = firstPhaseLog(x);
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_log(exact.get(), exact.get(), MPFR_RNDN);
        mpfr_set_d(approximation.get(), log.value.hi, MPFR_RNDN);
        mpfr_add_d(approximation.get(), approximation.get(), log.value.lo, MPFR_RNDN);
        worst.add(test::absoluteError(approximation.get(), exact.get()), "x = %a", x);
    }
    expectWithin(worst, LOG_BOUND, "first phase, ln x (absolute)");
}

// The first phase's x^y against MPFR's, relative, over the arguments `draw` gives.
template <typename Draw>
WorstError worstExpError(Draw draw) {
    Real exact(PRECISION);
    Real exponent(PRECISION);
    Real approximation(PRECISION);
    WorstError worst;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        const auto [x, y] = draw(k);
        const ScaledDoubleDouble power = firstPhaseExp(y, firstPhaseLog(x));
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_set_d(exponent.get(), y, MPFR_RNDN);
        mpfr_pow(exact.get(), exact.get(), exponent.get(), MPFR_RNDN);
        mpfr_set_d(approximation.get(), power.value.hi, MPFR_RNDN);
        mpfr_add_d(approximation.get(), approximation.get(), power.value.lo, MPFR_RNDN);
        mpfr_mul_2si(approximation.get(), approximation.get(), power.scale, MPFR_RNDN);
        worst.add(test::relativeError(approximation.get(), exact.get()), "pow(%a, %a)", x, y);
    }
    return worst;
}

TEST_P(FirstPhaseBounds, ExpWithinItsBound) {
    auto random = randomFor(2);
    const WorstError worst = worstExpError([&random](long k) {
        // A quarter with small exponents, whose bases reach every binade.
        return drawPowArguments(random, k % 4 == 0 ? 0.5 : FIRST_PHASE_Y_MAX, 705.0);
    });
    expectWithin(worst, FIRST_PHASE_BOUND, "first phase, exp(y ln x) (relative)");
}

// Beyond FIRST_PHASE_Y_MAX, where |y| times ln x's error takes the wider bound.
TEST_P(FirstPhaseBounds, ExpWithinItsWideBound) {
    auto random = randomFor(3);
    const WorstError worst = worstExpError([&random](long) {
        return drawPowArguments(random, FIRST_PHASE_WIDE_Y_MAX, 705.0, FIRST_PHASE_Y_MAX);
    });
    expectWithin(worst, FIRST_PHASE_WIDE_BOUND, "first phase, exp(y ln x), larger |y| (relative)");
}

INSTANTIATE_TEST_SUITE_P(Shards, FirstPhaseBounds, ::testing::Range(0, SHARDS));

}  // namespace
}  // namespace tevorlin
