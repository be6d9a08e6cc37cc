// SPDX-License-Identifier: MIT
// The fast pow of fast/fast_pow.h, written once over a vector vocabulary V (simd/vec_*.h).
// V chooses its table of 2^(j/N), N = 2^V::EXP2_TABLE_BITS (256 where lanes load it one at
// a time, 16 where it lives in registers), and whether mulAdd and mulSub fuse; the series' length
// follows the table. Every choice stays within FAST_POW_BOUND (the analysis in fast_pow.h).
//
// Included once per width by fast/kernels_at_width.h, after the vocabularies, and by
// fast/fast_knee_solver.cpp at one lane; so it has no include guard.

#include "exact_arithmetic.h"

// (ln 2)^k / k!, each the double nearest it: the series of 2^f - 1 = expm1(f ln 2) in f.
inline constexpr double EXP2M1_SERIES[] = {0.0,
                                           0x1.62e42fefa39efp-1,
                                           0x1.ebfbdff82c58fp-3,
                                           0x1.c6b08d704a0c0p-5,
                                           0x1.3b2ab6fba4e77p-7,
                                           0x1.5d87fe78a6731p-10,
                                           0x1.430912f86c787p-13};

// 2^(y l) in every lane, for |y l| <= 1000. The reduction rounds y l once, and takes from it
// both n, the integer nearest N y l, and f = y l - n / N, whose subtraction is then exact
// (Sterbenz): |f| <= 1/2N. Unfused at every width: where the multiplier is the busiest unit,
// two additions cost less than a second multiply-add. The constants are held in registers.
template <class V>
TEVORLIN_ALWAYS_INLINE typename V::Doubles fastExp2OfProduct(typename V::Doubles y,
                                                             typename V::Doubles l) {
    using Doubles = typename V::Doubles;
    constexpr int BITS = V::EXP2_TABLE_BITS;
    constexpr int DEGREE = BITS >= 8 ? 4 : 6;  // of the series of 2^f - 1 on |f| <= 1/2N
    // Adding it rounds to a multiple of 1/N, n in the low bits: its unit in the last place.
    const Doubles shifter = V::held(V::set(0x1.8p52 / (1 << BITS)));
    const Doubles product = V::mul(y, l);
    const Doubles shifted = V::add(product, shifter);
    const Doubles rounded = V::sub(shifted, shifter);  // n / N
    const Doubles f = V::sub(product, rounded);        // exactly
    // 2^f - 1 = f ln 2 + (f ln 2)^2/2! + ... + (f ln 2)^DEGREE/DEGREE!, by Horner's rule in f
    Doubles q = V::held(V::set(EXP2M1_SERIES[DEGREE]));
    for (int k = DEGREE - 1; k >= 1; --k) {
        q = V::mulAdd(f, q, V::held(V::set(EXP2M1_SERIES[k])));
    }
    q = V::mul(f, q);
    const Doubles step = V::exp2Step(shifted);  // 2^(j/N) rounded, j = n mod N
    const Doubles mantissa = V::mulAdd(step, q, step);
    return V::scaleByTableSteps(mantissa, shifted, rounded);  // * 2^k, k = floor(n / N)
}

// 2^t in every lane, for |t| <= 1000.
template <class V>
TEVORLIN_ALWAYS_INLINE typename V::Doubles fastExp2Lanes(typename V::Doubles t) {
    return fastExp2OfProduct<V>(V::set(1.0), t);
}

// pow(x_i, y) for the LANES inputs from i, with log2Table[i] = log2(x_i).
template <class V>
TEVORLIN_ALWAYS_INLINE typename V::Doubles fastPowerLanes(const double* log2Table, int32_t i,
                                                          typename V::Doubles y) {
    return fastExp2OfProduct<V>(y, V::load(log2Table + i));
}
