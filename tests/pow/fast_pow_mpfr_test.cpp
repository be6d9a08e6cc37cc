// SPDX-License-Identifier: MIT
// The fast pow at every width this machine runs, called through its kernels, against MPFR:
// over each curve's 255 tabled bases and 2100 exponents of its loop (about 10^6 arguments in
// all), the largest relative error stays within FAST_POW_BOUND.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

#include "fast/fast_pow.h"
#include "fast/kernels.h"
#include "fast_path_widths.h"
#include "plain/curve_rules.h"
#include "pow/mpfr_error.h"
#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

using test::Real;
using test::WorstError;

constexpr mpfr_prec_t PRECISION = 128;
constexpr int EXPONENTS = 2100;

// Every width's pow(base(i), y) for the exponents drawn, against MPFR's 2^(y log2 base(i)).
template <typename Base, typename Exponent>
void checkEveryWidth(const double* log2Table, Base base, Exponent drawExponent, const char* loop) {
    const std::vector<PowPath> widths = test::runnableFastWidths();
    std::vector<WorstError> worst(widths.size());
    std::deque<Real> log2Base;  // Real stays where it is made
    for (int i = 0; i < TABLE_SIZE; ++i) {
        log2Base.emplace_back(PRECISION);
        mpfr_set_d(log2Base.back().get(), i == 0 ? 1.0 : static_cast<double>(base(i)), MPFR_RNDN);
        mpfr_log2(log2Base.back().get(), log2Base.back().get(), MPFR_RNDN);
    }
    std::mt19937_64 random(2027);
    Real exact(PRECISION);
    Real approximation(PRECISION);
    for (int k = 0; k < EXPONENTS; ++k) {
        const double y = drawExponent(k, random);
        std::vector<std::array<double, TABLE_SIZE>> byWidth(widths.size());
        for (size_t w = 0; w < widths.size(); ++w) {
            kernelsFor(widths[w]).fastPowers(log2Table, y, byWidth[w].data());
        }
        for (int i = 1; i < TABLE_SIZE; ++i) {  // input 0's base is 0: not tabled
            mpfr_mul_d(exact.get(), log2Base[static_cast<size_t>(i)].get(), y, MPFR_RNDN);
            mpfr_exp2(exact.get(), exact.get(), MPFR_RNDN);
            for (size_t w = 0; w < widths.size(); ++w) {
                mpfr_set_d(approximation.get(), byWidth[w][static_cast<size_t>(i)], MPFR_RNDN);
                worst[w].add(test::relativeError(approximation.get(), exact.get()), "pow(%a, %a)",
                             static_cast<double>(base(i)), y);
            }
        }
    }
    for (size_t w = 0; w < widths.size(); ++w) {
        std::printf("%s, %s: largest error 2^%.2f (FAST_POW_BOUND 2^%.0f) at %s\n", loop,
                    test::widthName(widths[w]), std::log2(worst[w].error),
                    std::log2(FAST_POW_BOUND), worst[w].where.c_str());
        EXPECT_LE(worst[w].error, FAST_POW_BOUND) << loop << ", " << test::widthName(widths[w]);
    }
}

double unit(std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

TEST(FastPowAgainstMpfr, PowerCurveAtEveryWidth) {
    checkEveryWidth(
        LOG2_INPUT_OVER_255, powerCurveBase,
        [](int k, std::mt19937_64& random) { return k == 0 ? 1.9 : 1.9 * unit(random); },
        "power curve");
}

TEST(FastPowAgainstMpfr, ToeSegmentAtEveryWidth) {
    checkEveryWidth(
        LOG2_INPUT_OVER_256, segmentBase,
        [](int k, std::mt19937_64& random) {
            return static_cast<double>(k == 0 ? 5.0F
                                              : static_cast<float>(1.8 + 3.2 * unit(random)));
        },
        "toe segment");
}

}  // namespace
}  // namespace tevorlin
