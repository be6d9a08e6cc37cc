// SPDX-License-Identifier: MIT
// The fast power's relative error at every width this machine runs, against long double powl,
// over every base each loop can see and a dense set of exponents, stays below FAST_POW_BOUND;
// and the library's correctly rounded pow stays within the allowance the margin grants it.
// TEVORLIN_EXHAUSTIVE=1 takes every single-precision exponent of the toe loop instead of a
// sample (scripts/fast-pow-bound.sh; some minutes).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "fast/fast_pow.h"
#include "fast/kernels.h"
#include "fast_path_widths.h"
#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

constexpr long double LIBRARY_ALLOWANCE = 0x1p-40L;

// The largest relative errors seen, of the fast power at each width and of tablePow.
struct Errors {
    std::vector<PowPath> widths = test::runnableFastWidths();
    std::vector<long double> fast = std::vector<long double>(widths.size(), 0);
    std::vector<double> worstBase = std::vector<double>(widths.size(), 0);
    std::vector<double> worstExponent = std::vector<double>(widths.size(), 0);
    long double library = 0;

    // Every width's fast pow(x_i, y) for the tabled bases against long double powl, where
    // base(i) is x_i; input 0 (base 0, untabled) is left out.
    template <typename Base>
    void add(const double* log2Table, Base base, double y) {
        std::vector<std::array<double, TABLE_SIZE>> powers(widths.size());
        for (size_t w = 0; w < widths.size(); ++w) {
            kernelsFor(widths[w]).fastPowers(log2Table, y, powers[w].data());
        }
        for (int i = 1; i < TABLE_SIZE; ++i) {
            const double x = base(i);
            const long double reference =
                powl(static_cast<long double>(x), static_cast<long double>(y));
            const auto errorOf = [&](double approximation) {
                return fabsl((static_cast<long double>(approximation) - reference) / reference);
            };
            for (size_t w = 0; w < widths.size(); ++w) {
                const long double error = errorOf(powers[w][static_cast<size_t>(i)]);
                if (error > fast[w]) {
                    fast[w] = error;
                    worstBase[w] = x;
                    worstExponent[w] = y;
                }
            }
            library = std::max(library, errorOf(tablePow(x, y)));
        }
    }

    void expectWithinBounds(const char* loop) const {
        for (size_t w = 0; w < widths.size(); ++w) {
            std::printf("%s, %s: fast error up to 2^%.2f (at %a ^ %a)\n", loop,
                        test::widthName(widths[w]), static_cast<double>(log2l(fast[w])),
                        worstBase[w], worstExponent[w]);
            EXPECT_LT(fast[w], static_cast<long double>(FAST_POW_BOUND))
                << loop << ", " << test::widthName(widths[w]);
        }
        std::printf("%s: tablePow up to 2^%.2f\n", loop, static_cast<double>(log2l(library)));
        EXPECT_LT(library, LIBRARY_ALLOWANCE) << loop;
    }
};

bool exhaustive() {
    const char* value = std::getenv("TEVORLIN_EXHAUSTIVE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

class FastPowBound : public ::testing::Test {
protected:
    void SetUp() override {
        if (LDBL_MANT_DIG < 64) {
            GTEST_SKIP() << "long double is no more precise than double here";
        }
    }
};

TEST_F(FastPowBound, PowerCurveBasesAndExponents) {
    Errors errors;
    constexpr int STEPS = 20000;  // exponents 0 to 1.9
    for (int k = 0; k <= STEPS; ++k) {
        const double y = 1.9 * k / STEPS;
        errors.add(LOG2_INPUT_OVER_255, powerCurveBase, y);
    }
    errors.expectWithinBounds("power curve");
}

TEST_F(FastPowBound, ToeSegmentBasesAndSingleExponents) {
    Errors errors;
    const auto check = [&](float y32) {
        errors.add(
            LOG2_INPUT_OVER_256, [](int i) { return static_cast<double>(segmentBase(i)); },
            static_cast<double>(y32));
    };
    if (exhaustive()) {
        // Every float from 1.8 to 5, by its bits: positive floats order as their bits do.
        uint32_t bits = std::bit_cast<uint32_t>(1.8F);
        for (; std::bit_cast<float>(bits) <= 5.0F; ++bits) {
            check(std::bit_cast<float>(bits));
        }
    } else {  // both ends and a sample between
        check(1.8F);
        check(5.0F);
        std::mt19937 random(2026);
        std::uniform_real_distribution<float> exponents(1.8F, 5.0F);
        for (int k = 0; k < 20000; ++k) {
            check(exponents(random));
        }
    }
    errors.expectWithinBounds("toe segment");
}

}  // namespace
}  // namespace tevorlin
