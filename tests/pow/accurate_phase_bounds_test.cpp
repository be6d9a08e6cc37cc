// SPDX-License-Identifier: MIT
// The pow's accurate and last phases called on their own against MPFR, over their whole
// domains, and held to the bounds their code states (ACCURATE_*_BOUND_LOG2_ULP): exp t, ln x,
// and x^y for |y| up to PROMISED_Y_MAX. Integer arithmetic alone, so not among the tests the
// contraction rebuilds run. 10^6 arguments each, in shards that run side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "pow/accurate_phase.h"
#include "pow/correctly_rounded_pow.h"
#include "pow/first_phase.h"
#include "pow/mpfr_error.h"
#include "pow/phase_bounds.h"

namespace tevorlin {
namespace {

using test::drawPowArguments;
using test::DRAWS_PER_SHARD;
using test::expectWithin;
using test::Real;
using test::SHARDS;
using test::unit;
using test::WorstError;

class AccuratePhaseBounds : public test::ShardedTest {};

// The accurate phases' fixed-point numbers, exactly.
template <int F>
void setExactly(mpfr_ptr out, const Fixed<F>& value) {
    Real part(64);
    mpfr_set_ui(out, 0, MPFR_RNDN);
    for (int i = 0; i < Fixed<F>::LIMBS; ++i) {
        mpfr_set_ui_2exp(part.get(), value.limb[i], -32 * i, MPFR_RNDN);
        mpfr_add(out, out, part.get(), MPFR_RNDN);  // exact: out holds every limb's bits
    }
}

template <int F>
void setExactly(mpfr_ptr out, const SignedFixed<F>& value) {
    setExactly(out, value.magnitude);
    if (value.negative) {
        mpfr_neg(out, out, MPFR_RNDN);
    }
}

template <int F>
constexpr mpfr_prec_t accuratePrecision() {
    return 32 * (F + 1) + 64;
}

// exp t for t over the phases' whole range, |t| < 746, with every fraction bit drawn.
template <int F>
void checkAccurateExp(std::mt19937_64& random, const char* phase) {
    using Phase = AccuratePow<F>;
    Real t(accuratePrecision<F>());
    Real exact(accuratePrecision<F>());
    Real approximation(accuratePrecision<F>());
    WorstError worst;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        const double roughT = (2.0 * unit(random) - 1.0) * (k % 8 == 0 ? 2.0 : 745.9);
        typename Phase::Signed fixedT{Phase::Number::fromDouble(std::fabs(roughT)), roughT < 0};
        for (int i = 3; i < Phase::Number::LIMBS; ++i) {
            fixedT.magnitude.limb[i] = static_cast<uint32_t>(random());
        }
        const typename Phase::Scaled power = Phase::exp(fixedT);
        setExactly(t.get(), fixedT);
        mpfr_exp(exact.get(), t.get(), MPFR_RNDN);
        setExactly(approximation.get(), power.mantissa);
        mpfr_mul_2si(approximation.get(), approximation.get(), power.exponent, MPFR_RNDN);
        worst.add(std::ldexp(test::relativeError(approximation.get(), exact.get()), 32 * F),
                  "t = %a", roughT);
    }
    const std::string what = std::string(phase) + ", exp t (relative, ULP)";
    expectWithin(worst, std::exp2(ACCURATE_EXP_BOUND_LOG2_ULP), what.c_str());
}

// ln x from the first phase's guess (a quarter from a much worse one, so that the Newton steps
// must do the work), and x^y from it, for |y| up to the promise's PROMISED_Y_MAX.
template <int F>
void checkAccurateLogAndPow(std::mt19937_64& random, const char* phase) {
    using Phase = AccuratePow<F>;
    Real log(accuratePrecision<F>());
    Real power(accuratePrecision<F>());
    Real approximation(accuratePrecision<F>());
    WorstError worstLog;
    WorstError worstPow;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        const auto [x, y] = drawPowArguments(random, PROMISED_Y_MAX, 740.0);
        const DoubleDouble guess =
            k % 4 == 0 ? DoubleDouble{std::log(x) * (1.0 + 0x1p-40), 0.0} : firstPhaseLog(x).value;
        const typename Phase::Signed logX = Phase::log(x, guess);
        const typename Phase::Scaled scaled = Phase::exp(Phase::exponentOf(y, logX));
        mpfr_set_d(log.get(), x, MPFR_RNDN);
        mpfr_log(log.get(), log.get(), MPFR_RNDN);
        setExactly(approximation.get(), logX);
        worstLog.add(std::ldexp(test::absoluteError(approximation.get(), log.get()), 32 * F),
                     "x = %a", x);
        mpfr_mul_d(power.get(), log.get(), y, MPFR_RNDN);
        mpfr_exp(power.get(), power.get(), MPFR_RNDN);
        setExactly(approximation.get(), scaled.mantissa);
        mpfr_mul_2si(approximation.get(), approximation.get(), scaled.exponent, MPFR_RNDN);
        worstPow.add(std::ldexp(test::relativeError(approximation.get(), power.get()), 32 * F),
                     "pow(%a, %a)", x, y);
    }
    expectWithin(worstLog, std::exp2(ACCURATE_LOG_BOUND_LOG2_ULP),
                 (std::string(phase) + ", ln x (absolute, ULP)").c_str());
    expectWithin(worstPow, std::exp2(ACCURATE_POW_BOUND_LOG2_ULP),
                 (std::string(phase) + ", x^y (relative, ULP)").c_str());
}

TEST_P(AccuratePhaseBounds, AccuratePhaseExpWithinItsBound) {
    auto random = randomFor(3);
    checkAccurateExp<ACCURATE_PHASE_WORDS>(random, "accurate phase");
}

TEST_P(AccuratePhaseBounds, AccuratePhaseLogAndPowWithinTheirBounds) {
    auto random = randomFor(4);
    checkAccurateLogAndPow<ACCURATE_PHASE_WORDS>(random, "accurate phase");
}

TEST_P(AccuratePhaseBounds, LastPhaseExpWithinItsBound) {
    auto random = randomFor(5);
    checkAccurateExp<LAST_PHASE_WORDS>(random, "last phase");
}

TEST_P(AccuratePhaseBounds, LastPhaseLogAndPowWithinTheirBounds) {
    auto random = randomFor(6);
    checkAccurateLogAndPow<LAST_PHASE_WORDS>(random, "last phase");
}

INSTANTIATE_TEST_SUITE_P(Shards, AccuratePhaseBounds, ::testing::Range(0, SHARDS));

}  // namespace
}  // namespace tevorlin
