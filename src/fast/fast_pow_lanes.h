// SPDX-License-Identifier: MIT
// The fast pow of fast/fast_pow.h, written once over a vector vocabulary V (simd/vec_*.h):
// the same operations in the same order at every width, so the same bits in every lane.
//
// Included once per target, inside its namespace and region, after the vocabularies; so it
// has no include guard.

// 2^(hi + lo) in every lane, for |hi| <= 1000 and |lo| <= 2^-40 (so |f| <= 2^-9 + 2^-40).
template <class V>
TEVORLIN_ALWAYS_INLINE typename V::Doubles fastExp2Lanes(typename V::Doubles hi, typename V::Doubles lo) {
    using Doubles = typename V::Doubles;
    const Doubles shifter = V::set(0x1.8p52);  // adding it rounds to an integer
    const Doubles scaled = V::mul(hi, V::set(256.0));
    const Doubles rounded = V::sub(V::add(scaled, shifter), shifter);  // n, nearest 256 hi
    const typename V::Ints n = V::truncate(rounded);  // exact: rounded is whole and small
    // f in [-1/512, 1/512]; the subtraction is exact
    const Doubles f = V::add(V::sub(hi, V::mul(rounded, V::set(0x1p-8))), lo);
    const Doubles g = V::mul(f, V::set(LN2));
    // expm1(g) = g + g^2/2 + g^3/6 + g^4/24, by Horner's rule
    Doubles q = V::set(1.0 / 24);
    q = V::add(V::set(1.0 / 6), V::mul(g, q));
    q = V::add(V::set(1.0 / 2), V::mul(g, q));
    q = V::add(V::set(1.0), V::mul(g, q));
    q = V::mul(g, q);
    Doubles stepHi;  // 2^(j/256) = stepHi + stepLo, j = n mod 256
    Doubles stepLo;
    V::loadSplit(EXP2_FRACTION, V::andInts(n, 255), stepHi, stepLo);
    const Doubles mantissa = V::add(stepHi, V::add(V::mul(stepHi, q), stepLo));
    return V::scaleByPowerOfTwo(mantissa, V::shiftRightInts(n, 8));  // * 2^k, k = n div 256
}

// pow(x_i, y) for the LANES inputs from i, with log2(x) tabled.
template <class V>
TEVORLIN_ALWAYS_INLINE typename V::Doubles fastPowerLanes(const SplitTable& log2Table, int32_t i, typename V::Doubles y) {
    return fastExp2Lanes<V>(V::mul(V::load(&log2Table.hi[i]), y),
                            V::mul(V::load(&log2Table.lo[i]), y));
}
