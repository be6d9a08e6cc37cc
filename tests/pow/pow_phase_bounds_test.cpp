// SPDX-License-Identifier: MIT
// Each phase of the pow called on its own against MPFR, over its whole domain, and held to the
// bound its code states: the first phase's ln x (LOG_BOUND) and exp t (FIRST_PHASE_BOUND, for
// |y| up to FIRST_PHASE_Y_MAX), and the accurate and last phases' exp t, ln x and x^y (their
// ACCURATE_*_BOUND_LOG2_ULP). A bound that a change to the code breaks fails here even where
// no result misrounds yet. 10^6 arguments per phase, in shards that run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "pow/accurate_phase.h"
#include "pow/correctly_rounded_pow.h"
#include "pow/first_phase.h"
#include "pow/mpfr_error.h"

namespace tevorlin {
namespace {

using test::Real;
using test::WorstError;

constexpr int SHARDS = 4;
constexpr long DRAWS_PER_SHARD = 250000;
constexpr mpfr_prec_t FIRST_PHASE_PRECISION = 200;

double unit(std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

// A positive finite double: any binade (subnormals too), a base of the tables' curves (2^-17 to
// 256), or one within 2^-8 of 1, where ln x is small and its terms cancel most.
double drawBase(std::mt19937_64& random) {
    switch (random() % 3) {
    case 0: {
        const uint64_t bits = random() % 0x7FF0'0000'0000'0000ULL;
        return bits == 0 ? 1.5 : std::bit_cast<double>(bits);
    }
    case 1:
        return std::exp2(-17.0 + 25.0 * unit(random));
    default:
        return 1.0 + (2.0 * unit(random) - 1.0) * 0x1p-8;
    }
}

// An exponent up to yMax (half of them in its top quarter, where ln x's error weighs most) and
// a base x = e^v with |y v| <= tMax, so that x^y stays in the normal range.
std::pair<double, double> drawPowArguments(std::mt19937_64& random, double yMax, double tMax) {
    const double sign = random() % 2 == 0 ? 1.0 : -1.0;
    const double y = sign * yMax * (random() % 2 == 0 ? unit(random) : 0.75 + 0.25 * unit(random));
    const double vMax = std::min(700.0, tMax / std::fabs(y));
    const double x = std::exp((2.0 * unit(random) - 1.0) * vMax);
    return {x == 1.0 ? 1.25 : x, y};
}

void expectWithin(const WorstError& worst, double bound, const char* what) {
    std::printf("%s: largest error 2^%.2f (bound 2^%.2f) at %s\n", what, std::log2(worst.error),
                std::log2(bound), worst.where.c_str());
    EXPECT_LE(worst.error, bound) << what << " at " << worst.where;
}

class PhaseBounds : public ::testing::TestWithParam<int> {
protected:
    std::mt19937_64 randomFor(uint64_t phase) const {
        return std::mt19937_64(phase * 64 + static_cast<uint64_t>(GetParam()));
    }
};

TEST_P(PhaseBounds, FirstPhaseLogWithinLogBound) {
    auto random = randomFor(1);
    Real exact(FIRST_PHASE_PRECISION);
    Real approximation(FIRST_PHASE_PRECISION);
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

TEST_P(PhaseBounds, FirstPhaseExpWithinItsBound) {
    auto random = randomFor(2);
    Real exact(FIRST_PHASE_PRECISION);
    Real exponent(FIRST_PHASE_PRECISION);
    Real approximation(FIRST_PHASE_PRECISION);
    WorstError worst;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        // A quarter with small exponents, whose bases reach every binade.
        const auto [x, y] = drawPowArguments(random, k % 4 == 0 ? 0.5 : FIRST_PHASE_Y_MAX, 705.0);
        const ScaledDoubleDouble power = firstPhaseExp(y, firstPhaseLog(x));
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_set_d(exponent.get(), y, MPFR_RNDN);
        mpfr_pow(exact.get(), exact.get(), exponent.get(), MPFR_RNDN);
        mpfr_set_d(approximation.get(), power.value.hi, MPFR_RNDN);
        mpfr_add_d(approximation.get(), approximation.get(), power.value.lo, MPFR_RNDN);
        mpfr_mul_2si(approximation.get(), approximation.get(), power.scale, MPFR_RNDN);
        worst.add(test::relativeError(approximation.get(), exact.get()), "pow(%a, %a)", x, y);
    }
    expectWithin(worst, FIRST_PHASE_BOUND, "first phase, exp(y ln x) (relative)");
}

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

TEST_P(PhaseBounds, AccuratePhaseExpWithinItsBound) {
    auto random = randomFor(3);
    checkAccurateExp<ACCURATE_PHASE_WORDS>(random, "accurate phase");
}

TEST_P(PhaseBounds, AccuratePhaseLogAndPowWithinTheirBounds) {
    auto random = randomFor(4);
    checkAccurateLogAndPow<ACCURATE_PHASE_WORDS>(random, "accurate phase");
}

TEST_P(PhaseBounds, LastPhaseExpWithinItsBound) {
    auto random = randomFor(5);
    checkAccurateExp<LAST_PHASE_WORDS>(random, "last phase");
}

TEST_P(PhaseBounds, LastPhaseLogAndPowWithinTheirBounds) {
    auto random = randomFor(6);
    checkAccurateLogAndPow<LAST_PHASE_WORDS>(random, "last phase");
}

INSTANTIATE_TEST_SUITE_P(Shards, PhaseBounds, ::testing::Range(0, SHARDS));

}  // namespace
}  // namespace tevorlin
