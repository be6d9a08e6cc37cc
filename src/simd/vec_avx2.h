// SPDX-License-Identifier: MIT
// The vector vocabulary in AVX2 registers: four double lanes, their int32s and floats in one
// 128-bit register. The operations of vec_scalar.h, lane for lane; none fused.
//
// Included once in each AVX2 target's namespace and region (fast/kernels_avx2.cpp and
// kernels_avx2_fma.cpp), after <immintrin.h>; so it has no include guard.

#include "exact_arithmetic.h"

struct VecAvx2 {
    static constexpr int LANES = 4;
    using Doubles = __m256d;
    using Ints = __m128i;
    using Floats = __m128;
    using Mask = __m256d;

    static Doubles set(double v) { return _mm256_set1_pd(v); }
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
    static Doubles load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, Doubles v) { _mm256_storeu_pd(p, v); }
    static Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
    // a * b + c, rounded twice (AVX2 does not promise FMA; fast/kernels_avx2_fma.cpp fuses
    // it where the processor has FMA): only where a fast value is made, never where a table
    // value is.
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) {
        return _mm256_add_pd(_mm256_mul_pd(a, b), c);
    }
    static Doubles min(Doubles a, Doubles b) { return _mm256_min_pd(a, b); }
    static Mask greater(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static Doubles select(Mask m, Doubles ifTrue, Doubles ifFalse) {
        return _mm256_blendv_pd(ifFalse, ifTrue, m);
    }
    static bool allWithinInt32(Doubles v) {
        const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
        return _mm256_movemask_pd(
                   _mm256_cmp_pd(magnitude, _mm256_set1_pd(2147483648.0), _CMP_LT_OQ)) == 15;
    }
    static bool allAtLeast(Doubles v, Doubles bound) {
        return _mm256_movemask_pd(_mm256_cmp_pd(v, bound, _CMP_GE_OQ)) == 15;
    }

    static Ints truncate(Doubles v) { return _mm256_cvttpd_epi32(v); }
    static Doubles intsToDoubles(Ints v) { return _mm256_cvtepi32_pd(v); }
    // For lanes within int32: trunc(v) as doubles (one rounding instruction; the sign of a
    // zero aside, as two conversions give it), and v's whole values as int32s.
    static Doubles wholeTowardZero(Doubles v) {
        return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }
    static Ints wholeToInts(Doubles v) { return truncate(v); }
    // Whether a and b truncate alike in every lane (within int32).
    static bool allSameTruncation(Doubles a, Doubles b) {
        return allEqual(truncate(a), truncate(b));
    }
    static Ints iota(int32_t first, int32_t step) {
        return _mm_setr_epi32(first, first + step, first + 2 * step, first + 3 * step);
    }
    static Ints setInts(int32_t v) { return _mm_set1_epi32(v); }
    static Ints addInts(Ints a, Ints b) { return _mm_add_epi32(a, b); }
    static Ints maxInts(Ints a, Ints b) { return _mm_max_epi32(a, b); }
    static bool allEqual(Ints a, Ints b) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
    }
    static Ints loadInts(const int32_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void storeInts(int32_t* p, Ints v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }

    static Floats toFloats(Doubles v) { return _mm256_cvtpd_ps(v); }
    static Doubles floatsToDoubles(Floats v) { return _mm256_cvtps_pd(v); }
    static bool allEqual(Floats a, Floats b) { return _mm_movemask_ps(_mm_cmpeq_ps(a, b)) == 15; }

    // m * 2^floor(n / N) for shifted = n / N + 1.5 * 2^52 / N (N = 2^EXP2_TABLE_BITS) and
    // rounded = n / N, for a normal result: from shifted's bits, (n + c) >> BITS << 52 is
    // floor(n / N) << 52 modulo 2^64 (c, the shifter's bits, vanishes), added to m's exponent.
    static Doubles scaleByTableSteps(Doubles m, Doubles shifted, Doubles /*rounded*/) {
        const __m256i scale =
            _mm256_slli_epi64(_mm256_srli_epi64(_mm256_castpd_si256(shifted), EXP2_TABLE_BITS), 52);
        return _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(m), scale));
    }
    // 2^(j / 256) rounded (the hi of its row), j = n mod 256, n in the low bits of shifted =
    // n / N + 1.5 * 2^52 / N, loaded a lane at a time: quicker than a gather here.
    static constexpr int EXP2_TABLE_BITS = 8;
    static Doubles exp2Step(Doubles shifted) {
        alignas(32) uint64_t bits[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(bits), _mm256_castpd_si256(shifted));
#if defined(__GNUC__)
        // Through memory: one store and four byte loads, where GCC would move each lane out of
        // the register by itself, two instructions apiece.
        asm("" : "+m"(bits));
#endif
        const auto step = [&](int lane) { return EXP2_FRACTION[bits[lane] & 255U].hi; };
        return _mm256_setr_pd(step(0), step(1), step(2), step(3));
    }
};
