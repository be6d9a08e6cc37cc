// SPDX-License-Identifier: MIT
// Exact sums and products of two doubles as hi + lo, for the pow's first phase. Exact in
// round-to-nearest without a fused multiply-add (the build never contracts), barring
// overflow; Knuth's two-sum, Dekker's fast two-sum and his product with Veltkamp's split.
#ifndef TEVORLIN_DOUBLE_DOUBLE_H
#define TEVORLIN_DOUBLE_DOUBLE_H

#include "exact_arithmetic.h"

namespace tevorlin {

// hi + lo exactly, hi the double nearest the value.
struct DoubleDouble {
    double hi;
    double lo;
};

// a + b exactly.
inline DoubleDouble twoSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a + b exactly, given |a| >= |b| (or a = 0).
inline DoubleDouble fastTwoSum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a as hi + lo with 26 significant bits in each, so that products of halves are exact.
inline DoubleDouble veltkampSplit(double a) {
    const double scaled = a * 0x1.0000002p27;  // 2^27 + 1
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b exactly (|a|, |b| < 2^995).
inline DoubleDouble twoProduct(double a, double b) {
    const double product = a * b;
    const DoubleDouble as = veltkampSplit(a);
    const DoubleDouble bs = veltkampSplit(b);
    const double error =
        ((as.hi * bs.hi - product) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {product, error};
}

}  // namespace tevorlin

#endif  // TEVORLIN_DOUBLE_DOUBLE_H
