// SPDX-License-Identifier: MIT
// Splitting off a power of two and scaling by one, without the C library.
#ifndef TEVORLIN_POWER_OF_TWO_H
#define TEVORLIN_POWER_OF_TWO_H

#include "exact_arithmetic.h"

#include <bit>
#include <cstdint>

namespace tevorlin {

// x = m 2^exponent with m in [1, 2), for finite x > 0 (subnormal x too): m's bits.
struct BinaryParts {
    uint64_t mantissaBits;
    int exponent;
};

inline BinaryParts binaryParts(double x) {
    int extraExponent = 0;
    if (x < 0x1p-1022) {  // subnormal: scaled into the normal range first
        x *= 0x1p54;
        extraExponent = -54;
    }
    const auto bits = std::bit_cast<uint64_t>(x);
    return {(bits & 0x000F'FFFF'FFFF'FFFFULL) | 0x3FF0'0000'0000'0000ULL,
            static_cast<int>(bits >> 52) - 1023 + extraExponent};
}

// 2^e, for -1022 <= e <= 1023.
inline double powerOfTwo(int e) {
    return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// v * 2^e rounded once, for v in [0.5, 2]: exact where the result is normal, +inf past the
// largest double, and one rounding to the subnormal grid below the smallest normal.
inline double scaledByPowerOfTwo(double v, int e) {
    if (e > 1023) {
        return v * powerOfTwo(1023) * 2.0;  // overflows
    }
    if (e < -2043) {
        return v * 0.0;  // below half the smallest subnormal
    }
    if (e < -1022) {
        v *= powerOfTwo(e + 1022);  // exact: stays normal
        e = -1022;
    }
    return v * powerOfTwo(e);
}

}  // namespace tevorlin

#endif  // TEVORLIN_POWER_OF_TWO_H
