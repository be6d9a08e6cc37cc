// SPDX-License-Identifier: MIT
// The vector vocabulary in AVX-512F registers: eight double lanes, their int32s and floats in
// one 256-bit register. The operations of vec_scalar.h, lane for lane, but for mulAdd, which
// fuses, and the smaller table of exp2Step.
//
// Included once, inside the AVX-512 target's namespace and region (fast/kernels_avx512.cpp),
// after <immintrin.h>; so it has no include guard.

#include "exact_arithmetic.h"

struct VecAvx512 {
    static constexpr int LANES = 8;
    using Doubles = __m512d;
    using Ints = __m256i;
    using Floats = __m256;
    using Mask = __mmask8;

    static Doubles set(double v) { return _mm512_set1_pd(v); }
    // v, in a register: a constant the compiler may no longer fold into each use as a load
    // from memory, which costs more than the operation here.
    static Doubles held(Doubles v) {
#if defined(__GNUC__)
        asm("" : "+v"(v));
#endif
        return v;
    }
    // v, for a loop's whole run: nothing to do where constants stay in registers or fold.
    static Doubles loopInvariant(Doubles v) { return v; }
    static Doubles load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, Doubles v) { _mm512_storeu_pd(p, v); }
    static Doubles add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
    // a * b + c, fused (AVX-512F has FMA): only where a fast value is made, whose bound covers
    // either rounding, never where a table value is.
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return _mm512_fmadd_pd(a, b, c); }
    static Doubles min(Doubles a, Doubles b) { return _mm512_min_pd(a, b); }
    static Mask greater(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static Doubles select(Mask m, Doubles ifTrue, Doubles ifFalse) {
        return _mm512_mask_blend_pd(m, ifFalse, ifTrue);
    }
    static bool allWithinInt32(Doubles v) {
        return _mm512_cmp_pd_mask(_mm512_abs_pd(v), _mm512_set1_pd(2147483648.0), _CMP_LT_OQ) ==
               0xFF;
    }
    static bool allAtLeast(Doubles v, Doubles bound) {
        return _mm512_cmp_pd_mask(v, bound, _CMP_GE_OQ) == 0xFF;
    }

    static Ints truncate(Doubles v) { return _mm512_cvttpd_epi32(v); }
    static Doubles intsToDoubles(Ints v) { return _mm512_cvtepi32_pd(v); }
    // For lanes within int32: trunc(v) as doubles (one rounding instruction; the sign of a
    // zero aside, as two conversions give it), and v's whole values as int32s.
    static Doubles wholeTowardZero(Doubles v) {
        return _mm512_roundscale_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }
    static Ints wholeToInts(Doubles v) { return truncate(v); }
    // Whether a and b truncate alike in every lane (within int32).
    static bool allSameTruncation(Doubles a, Doubles b) {
        return allEqual(truncate(a), truncate(b));
    }
    static Ints iota(int32_t first, int32_t step) {
        return _mm256_add_epi32(
            _mm256_set1_epi32(first),
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step)));
    }
    static Ints setInts(int32_t v) { return _mm256_set1_epi32(v); }
    static Ints addInts(Ints a, Ints b) { return _mm256_add_epi32(a, b); }
    static Ints maxInts(Ints a, Ints b) { return _mm256_max_epi32(a, b); }
    static bool allEqual(Ints a, Ints b) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
    }
    static Ints loadInts(const int32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void storeInts(int32_t* p, Ints v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    static Floats toFloats(Doubles v) { return _mm512_cvtpd_ps(v); }
    static Doubles floatsToDoubles(Floats v) { return _mm512_cvtps_pd(v); }
    static bool allEqual(Floats a, Floats b) {
        return _mm256_movemask_ps(_mm256_cmp_ps(a, b, _CMP_EQ_OQ)) == 0xFF;
    }

    // m * 2^floor(n / N) for rounded = n / N (N = 2^EXP2_TABLE_BITS), exactly for a normal
    // result: scalef takes the floor of its second operand itself.
    static Doubles scaleByTableSteps(Doubles m, Doubles /*shifted*/, Doubles rounded) {
        return _mm512_scalef_pd(m, rounded);
    }
    // 2^(j / 16) rounded (the hi row), j = n mod 16, n in the low bits of shifted = n / N +
    // 1.5 * 2^52 / N, from the table held in two registers: one permute, which reads only those
    // bits, where lane-at-a-time loads or gathers would take dozens of operations.
    static constexpr int EXP2_TABLE_BITS = 4;
    static Doubles exp2Step(Doubles shifted) {
        const __m512i index = _mm512_castpd_si512(shifted);  // bit 3 picks the second register
        return _mm512_permutex2var_pd(held(_mm512_loadu_pd(EXP2_SIXTEENTH.hi)), index,
                                      held(_mm512_loadu_pd(EXP2_SIXTEENTH.hi + 8)));
    }
};
