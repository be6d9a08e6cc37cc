// SPDX-License-Identifier: MIT
// The vector vocabulary at one lane: what every processor runs, and what the wider kernels
// use for the lanes their margin does not settle and for the entries left after whole vectors.
// Each operation is the IEEE operation of its name, rounded once; mulAdd rounds twice.
//
// Included once per width, inside its namespace and region, by fast/kernels_at_width.h (and
// once by fast/fast_knee_solver.cpp), after <bit>, <cmath>, <cstdint>, <limits>,
// generated/fast_pow_tables.h, absolute_value.h and, where TEVORLIN_DOUBLE_BITS_IN_SSE2,
// <emmintrin.h>, as fast/kernels.h includes them; so it has no include guard.

#include "exact_arithmetic.h"

struct VecScalar {
    static constexpr int LANES = 1;
    using Doubles = double;
    using Ints = int32_t;  // one int32 per double lane
    using Floats = float;  // one float per double lane
    using Mask = bool;     // one truth per double lane

    static Doubles set(double v) { return v; }
    static Doubles held(Doubles v) { return v; }  // v: its constants fold well here
    // v, for a loop's whole run: nothing to do where constants stay in registers or fold.
    static Doubles loopInvariant(Doubles v) { return v; }
    static Doubles load(const double* p) { return *p; }
    static void store(double* p, Doubles v) { *p = v; }
    static Doubles add(Doubles a, Doubles b) { return a + b; }
    static Doubles sub(Doubles a, Doubles b) { return a - b; }
    static Doubles mul(Doubles a, Doubles b) { return a * b; }
    // a * b + c, rounded twice: only where a fast value is made, never where a table value is.
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return a * b + c; }
    static Doubles min(Doubles a, Doubles b) { return b < a ? b : a; }
    static Mask greater(Doubles a, Doubles b) { return a > b; }
    static Doubles select(Mask m, Doubles ifTrue, Doubles ifFalse) { return m ? ifTrue : ifFalse; }
    // Whether every lane's magnitude is below 2^31 (so not NaN).
    static bool allWithinInt32(Doubles v) { return absoluteValue(v) < 2147483648.0; }
    // Whether every lane is at least `bound` (so not NaN).
    static bool allAtLeast(Doubles v, Doubles bound) { return v >= bound; }

    // Truncation toward zero, as x86 does it: INT32_MIN outside the int32 range and for NaN.
    static Ints truncate(Doubles v) {
        return allWithinInt32(v) ? static_cast<int32_t>(v) : std::numeric_limits<int32_t>::min();
    }
    static Doubles intsToDoubles(Ints v) { return v; }
    // For lanes within int32: trunc(v) as doubles, and v's whole values as int32s.
    static Doubles wholeTowardZero(Doubles v) { return intsToDoubles(truncate(v)); }
    static Ints wholeToInts(Doubles v) { return truncate(v); }
    // Whether a and b truncate alike in every lane (within int32).
    static bool allSameTruncation(Doubles a, Doubles b) {
        return allEqual(truncate(a), truncate(b));
    }
    static Ints iota(int32_t first, int32_t /*step*/) { return first; }
    static Ints setInts(int32_t v) { return v; }
    static Ints addInts(Ints a, Ints b) { return a + b; }  // small values only
    static Ints maxInts(Ints a, Ints b) { return a > b ? a : b; }
    static bool allEqual(Ints a, Ints b) { return a == b; }
    static Ints loadInts(const int32_t* p) { return *p; }
    static void storeInts(int32_t* p, Ints v) { *p = v; }

    // Each lane rounded to a float, for values within the float range.
    static Floats toFloats(Doubles v) { return static_cast<float>(v); }
    static Doubles floatsToDoubles(Floats v) { return v; }
    static bool allEqual(Floats a, Floats b) { return a == b; }

    // m * 2^floor(n / N) for shifted = n / N + 1.5 * 2^52 / N (N = 2^EXP2_TABLE_BITS) and
    // rounded = n / N, for a normal result: from shifted's bits, (n + c) >> BITS << 52 is
    // floor(n / N) << 52 modulo 2^64 (c, the shifter's bits, vanishes), added to m's exponent.
    static Doubles scaleByTableSteps(Doubles m, Doubles shifted, Doubles /*rounded*/) {
#if TEVORLIN_DOUBLE_BITS_IN_SSE2
        const __m128i scale = _mm_slli_epi64(
            _mm_srli_epi64(_mm_castpd_si128(_mm_set_sd(shifted)), EXP2_TABLE_BITS), 52);
        return _mm_cvtsd_f64(
            _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(_mm_set_sd(m)), scale)));
#else
        const uint64_t scale = std::bit_cast<uint64_t>(shifted) >> EXP2_TABLE_BITS << 52;
        return std::bit_cast<double>(std::bit_cast<uint64_t>(m) + scale);
#endif
    }
    // 2^(j / 256) rounded (the hi of its row), j = n mod 256, n in the low bits of shifted =
    // n / N + 1.5 * 2^52 / N.
    static constexpr int EXP2_TABLE_BITS = 8;
    static Doubles exp2Step(Doubles shifted) {
        return EXP2_FRACTION[static_cast<size_t>(std::bit_cast<uint64_t>(shifted) & 255U)].hi;
    }
};
