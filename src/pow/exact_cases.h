// SPDX-License-Identifier: MIT
// The pow's exact cases: x^y a double, or the midpoint of two, which no approximation can
// round safely (a midpoint) or needs not (a double). After Lauter and Lefevre's rounding
// boundary test for pow in double precision.
//
// Write x = X 2^a with X odd, and y = n / 2^q in lowest terms (n odd when q > 0), for finite
// x > 0, x != 1 and 0 < |y| <= 16. If x^y is rational, so is x^(1/2^q) (Bezout: u n + v 2^q =
// 1), so X = W^(2^q) for an integer W and 2^q divides a; then x^y = W^n 2^(a n / 2^q). A
// double or midpoint has a power-of-two denominator and an odd part below 2^54, so:
//   - y < 0: only W = 1 (x a power of two), giving 2^(a n / 2^q);
//   - y > 0: W^n < 2^53 gives a double, 2^53 < W^n < 2^54 a midpoint.
// W >= 3 needs 3^(2^q) <= X < 2^53, so q <= 5; W = 1 needs 2^q to divide a, |a| < 2^11, so
// q <= 10. Every other y (most doubles) leaves nothing to test.
#ifndef TEVORLIN_POW_EXACT_CASES_H
#define TEVORLIN_POW_EXACT_CASES_H

#include "exact_arithmetic.h"

#include <bit>
#include <cstdint>
#include <optional>

#include "pow/correctly_rounded_pow.h"  // PROMISED_Y_MAX
#include "pow/power_of_two.h"

namespace tevorlin {

// sqrt(n) if n is a perfect square, for 0 < n < 2^53.
inline std::optional<uint64_t> exactSquareRoot(uint64_t n) {
    // Newton's integer steps fall from above to floor(sqrt(n)).
    uint64_t root = uint64_t{1} << ((std::bit_width(n) + 1) / 2);
    for (;;) {
        const uint64_t next = (root + n / root) / 2;
        if (next >= root) {
            break;
        }
        root = next;
    }
    if (root * root != n) {
        return std::nullopt;
    }
    return root;
}

// x^y if it is a double or a midpoint (rounded to even), for finite x > 0, x != 1 and
// 0 < |y| <= 16; otherwise nothing.
inline std::optional<double> exactPow(double x, double y) {
    const uint64_t xBits = std::bit_cast<uint64_t>(x);
    const int xBiased = static_cast<int>(xBits >> 52);
    uint64_t xOdd = (xBits & 0x000F'FFFF'FFFF'FFFFULL) | (xBiased == 0 ? 0 : 1ULL << 52);
    int a = (xBiased == 0 ? 1 : xBiased) - 1075 + std::countr_zero(xOdd);
    xOdd >>= std::countr_zero(xOdd);

    const uint64_t yBits = std::bit_cast<uint64_t>(y) & 0x7FFF'FFFF'FFFF'FFFFULL;
    uint64_t yOdd = (yBits & 0x000F'FFFF'FFFF'FFFFULL) | (1ULL << 52);  // |y| > 2^-1022
    int yExponent = static_cast<int>(yBits >> 52) - 1075 + std::countr_zero(yOdd);
    yOdd >>= std::countr_zero(yOdd);
    if (!(y >= -PROMISED_Y_MAX && y <= PROMISED_Y_MAX) || yExponent < -10) {  // or q > 10
        return std::nullopt;
    }
    const int q = yExponent < 0 ? -yExponent : 0;
    const uint64_t n = yExponent < 0 ? yOdd : yOdd << yExponent;  // n <= 16 * 2^q

    uint64_t w = xOdd;
    for (int i = 0; i < q; ++i) {
        const auto root = exactSquareRoot(w);
        if (!root) {
            return std::nullopt;
        }
        w = *root;
    }
    if (a % (1 << q) != 0) {
        return std::nullopt;
    }
    const int64_t twoExponent = static_cast<int64_t>(a / (1 << q)) * static_cast<int64_t>(n);
    if (twoExponent > 2100 || twoExponent < -2100) {
        return std::nullopt;  // far outside the doubles: not the pow's domain
    }
    if (y < 0) {
        if (w != 1) {
            return std::nullopt;
        }
        return scaledByPowerOfTwo(1.0, static_cast<int>(-twoExponent));
    }
    uint64_t odd = 1;
    for (uint64_t i = 0; i < n && w != 1; ++i) {
        if (odd > (1ULL << 54) / w) {
            return std::nullopt;
        }
        odd *= w;
    }
    if (odd >= (1ULL << 54)) {
        return std::nullopt;
    }
    int exponent = static_cast<int>(twoExponent);
    if (odd >= (1ULL << 53)) {  // a midpoint: the even neighbour of odd / 2
        odd = (odd >> 1) + ((odd >> 1) & 1);
        exponent += 1;
    }
    // odd * 2^exponent with odd < 2^53 + 1 as a mantissa in [1, 2] times a power of two.
    const int width = static_cast<int>(std::bit_width(odd | 1)) - 1;  // odd >= 1
    return scaledByPowerOfTwo(static_cast<double>(odd) / static_cast<double>(1ULL << width),
                              exponent + width);
}

}  // namespace tevorlin

#endif  // TEVORLIN_POW_EXACT_CASES_H
