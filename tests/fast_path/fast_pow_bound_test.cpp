// SPDX-License-Identifier: MIT
// The fast power's relative error against long double powl, over every base each loop can see
// and a dense set of exponents, stays below FAST_POW_BOUND; and the C library's pow stays
// within the allowance the margin grants it. TEVORLIN_EXHAUSTIVE=1 takes every single-precision
// exponent of the toe loop instead of a sample (scripts/fast-pow-bound.sh; some minutes).
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "fast/fast_pow.h"
#include "fast/kernels.h"
#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

constexpr long double LIBRARY_ALLOWANCE = 0x1p-40L;

// The fast power of input i, as every width computes it (the one-lane kernel).
double fastPowerAt(const SplitTable& log2Table, int i, double y) {
    return scalar::fastExp2(y * log2Table.hi[i], y * log2Table.lo[i]);
}

// The largest relative errors seen, of the fast power and of the C library's pow.
struct Errors {
    long double fast = 0;
    long double library = 0;
    double worstBase = 0;
    double worstExponent = 0;

    void add(double x, double y, double approximation) {
        const long double reference =
            powl(static_cast<long double>(x), static_cast<long double>(y));
        const long double fastError =
            fabsl((static_cast<long double>(approximation) - reference) / reference);
        const long double libraryError =
            fabsl((static_cast<long double>(tablePow(x, y)) - reference) / reference);
        if (fastError > this->fast) {
            this->fast = fastError;
            worstBase = x;
            worstExponent = y;
        }
        library = std::max(library, libraryError);
    }

    void expectWithinBounds(const char* loop) const {
        std::printf("%s: fast error up to 2^%.2f (at %a ^ %a), C library's pow up to 2^%.2f\n",
                    loop, static_cast<double>(log2l(fast)), worstBase, worstExponent,
                    static_cast<double>(log2l(library)));
        EXPECT_LT(fast, static_cast<long double>(FAST_POW_BOUND)) << loop;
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
        for (int i = 1; i < TABLE_SIZE; ++i) {
            errors.add(i / 255.0, y, fastPowerAt(LOG2_INPUT_OVER_255, i, y));
        }
    }
    errors.expectWithinBounds("power curve");
}

TEST_F(FastPowBound, ToeSegmentBasesAndSingleExponents) {
    Errors errors;
    const auto check = [&](float y32) {
        const auto y = static_cast<double>(y32);
        for (int i = 1; i < TABLE_SIZE; ++i) {
            errors.add(i * 0.00390625, y, fastPowerAt(LOG2_INPUT_OVER_256, i, y));
        }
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
