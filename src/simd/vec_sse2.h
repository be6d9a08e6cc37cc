// SPDX-License-Identifier: MIT
// The vector vocabulary in SSE2 registers: two double lanes, their int32s and floats in the
// low half of a register. The operations of vec_scalar.h, lane for lane.
//
// Included once, inside the SSE2 target's namespace (fast/kernels_sse2.cpp), after
// <emmintrin.h>; so it has no include guard.

#include "exact_arithmetic.h"

struct VecSse2 {
    static constexpr int LANES = 2;
    using Doubles = __m128d;
    using Ints = __m128i;   // in the two low lanes
    using Floats = __m128;  // in the two low lanes
    using Mask = __m128d;

    static Doubles set(double v) { return _mm_set1_pd(v); }
    static Doubles held(Doubles v) { return v; }  // v: its constants fold well here
    // v, for a loop's whole run: nothing to do where constants stay in registers or fold.
    static Doubles loopInvariant(Doubles v) { return v; }
    static Doubles load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, Doubles v) { _mm_storeu_pd(p, v); }
    static Doubles add(Doubles a, Doubles b) { return _mm_add_pd(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return _mm_sub_pd(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return _mm_mul_pd(a, b); }
    // a * b + c, rounded twice: only where a fast value is made, never where a table value is.
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) {
        return _mm_add_pd(_mm_mul_pd(a, b), c);
    }
    static Doubles min(Doubles a, Doubles b) { return _mm_min_pd(a, b); }
    static Mask greater(Doubles a, Doubles b) { return _mm_cmpgt_pd(a, b); }
    static Doubles select(Mask m, Doubles ifTrue, Doubles ifFalse) {
        return _mm_or_pd(_mm_and_pd(m, ifTrue), _mm_andnot_pd(m, ifFalse));
    }
    static bool allWithinInt32(Doubles v) {
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
        return _mm_movemask_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(2147483648.0))) == 3;
    }
    static bool allAtLeast(Doubles v, Doubles bound) {
        return _mm_movemask_pd(_mm_cmpge_pd(v, bound)) == 3;
    }

    static Ints truncate(Doubles v) { return _mm_cvttpd_epi32(v); }
    static Doubles intsToDoubles(Ints v) { return _mm_cvtepi32_pd(v); }
    // For lanes within int32: trunc(v) as doubles, and v's whole values as int32s.
    static Doubles wholeTowardZero(Doubles v) { return intsToDoubles(truncate(v)); }
    static Ints wholeToInts(Doubles v) { return truncate(v); }
    // Whether a and b truncate alike in every lane (within int32).
    static bool allSameTruncation(Doubles a, Doubles b) {
        return allEqual(truncate(a), truncate(b));
    }
    static Ints iota(int32_t first, int32_t step) {
        return _mm_setr_epi32(first, first + step, 0, 0);
    }
    static Ints setInts(int32_t v) { return _mm_set1_epi32(v); }
    static Ints addInts(Ints a, Ints b) { return _mm_add_epi32(a, b); }
    static Ints maxInts(Ints a, Ints b) {  // SSE2 has no pmaxsd
        const __m128i aIsGreater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(aIsGreater, a), _mm_andnot_si128(aIsGreater, b));
    }
    static bool allEqual(Ints a, Ints b) {
        return (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) & 0xFF) == 0xFF;
    }
    static Ints loadInts(const int32_t* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
    static void storeInts(int32_t* p, Ints v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    }

    static Floats toFloats(Doubles v) { return _mm_cvtpd_ps(v); }
    static Doubles floatsToDoubles(Floats v) { return _mm_cvtps_pd(v); }
    static bool allEqual(Floats a, Floats b) {
        return (_mm_movemask_ps(_mm_cmpeq_ps(a, b)) & 3) == 3;
    }

    // m * 2^floor(n / N) for shifted = n / N + 1.5 * 2^52 / N (N = 2^EXP2_TABLE_BITS) and
    // rounded = n / N, for a normal result: from shifted's bits, (n + c) >> BITS << 52 is
    // floor(n / N) << 52 modulo 2^64 (c, the shifter's bits, vanishes), added to m's exponent.
    static Doubles scaleByTableSteps(Doubles m, Doubles shifted, Doubles /*rounded*/) {
        const __m128i scale =
            _mm_slli_epi64(_mm_srli_epi64(_mm_castpd_si128(shifted), EXP2_TABLE_BITS), 52);
        return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(m), scale));
    }
    // 2^(j / 256) rounded (the hi of its row), j = n mod 256, n in the low bits of shifted =
    // n / N + 1.5 * 2^52 / N: the table of lane-at-a-time loads.
    static constexpr int EXP2_TABLE_BITS = 8;
    static Doubles exp2Step(Doubles shifted) {
        const __m128i bits = _mm_and_si128(_mm_castpd_si128(shifted), _mm_set1_epi32(255));
        return _mm_setr_pd(EXP2_FRACTION[_mm_cvtsi128_si32(bits)].hi,
                           EXP2_FRACTION[_mm_cvtsi128_si32(_mm_shuffle_epi32(bits, 2))].hi);
    }
};
