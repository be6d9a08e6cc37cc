// SPDX-License-Identifier: MIT
// The vector vocabulary in AArch64's NEON registers: two double lanes, their int32s and floats
// in a 64-bit register. The operations of vec_scalar.h, lane for lane; none fused (the build
// and exact_arithmetic.h keep the compiler from fusing vmulq and vaddq either).
//
// Included once, inside the NEON target's namespace (fast/kernels_neon.cpp), after
// <arm_neon.h>; so it has no include guard.

#include "exact_arithmetic.h"

struct VecNeon {
    static constexpr int LANES = 2;
    using Doubles = float64x2_t;
    using Ints = int32x2_t;
    using Floats = float32x2_t;
    using Mask = uint64x2_t;

    static Doubles set(double v) { return vdupq_n_f64(v); }
    static Doubles held(Doubles v) { return v; }  // v: its constants fold well here
    // v, for a loop's whole run: nothing to do where constants stay in registers or fold.
    static Doubles loopInvariant(Doubles v) { return v; }
    static Doubles load(const double* p) { return vld1q_f64(p); }
    static void store(double* p, Doubles v) { vst1q_f64(p, v); }
    static Doubles add(Doubles a, Doubles b) { return vaddq_f64(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return vsubq_f64(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return vmulq_f64(a, b); }
    // a * b + c, rounded twice: only where a fast value is made, never where a table value is.
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return vaddq_f64(vmulq_f64(a, b), c); }
    static Doubles min(Doubles a, Doubles b) { return vbslq_f64(vcltq_f64(b, a), b, a); }
    static Mask greater(Doubles a, Doubles b) { return vcgtq_f64(a, b); }
    static Doubles select(Mask m, Doubles ifTrue, Doubles ifFalse) {
        return vbslq_f64(m, ifTrue, ifFalse);
    }
    static bool allWithinInt32(Doubles v) {
        const uint64x2_t within = vcltq_f64(vabsq_f64(v), vdupq_n_f64(2147483648.0));
        return (vgetq_lane_u64(within, 0) & vgetq_lane_u64(within, 1)) != 0;
    }
    static bool allAtLeast(Doubles v, Doubles bound) {
        const uint64x2_t atLeast = vcgeq_f64(v, bound);
        return (vgetq_lane_u64(atLeast, 0) & vgetq_lane_u64(atLeast, 1)) != 0;
    }

    // Within int32 as the kernels use it; beyond, some int32 (never used, see curve_kernels.h).
    static Ints truncate(Doubles v) { return vmovn_s64(vcvtq_s64_f64(v)); }
    static Doubles intsToDoubles(Ints v) { return vcvtq_f64_s64(vmovl_s32(v)); }
    // For lanes within int32: trunc(v) as doubles (one rounding instruction; the sign of a
    // zero aside, as two conversions give it), and v's whole values as int32s.
    static Doubles wholeTowardZero(Doubles v) { return vrndq_f64(v); }
    static Ints wholeToInts(Doubles v) { return truncate(v); }
    // Whether a and b truncate alike in every lane (within int32).
    static bool allSameTruncation(Doubles a, Doubles b) {
        return allEqual(truncate(a), truncate(b));
    }
    static Ints iota(int32_t first, int32_t step) {
        const int32_t lanes[2] = {first, first + step};
        return vld1_s32(lanes);
    }
    static Ints setInts(int32_t v) { return vdup_n_s32(v); }
    static Ints addInts(Ints a, Ints b) { return vadd_s32(a, b); }
    static Ints maxInts(Ints a, Ints b) { return vmax_s32(a, b); }
    static bool allEqual(Ints a, Ints b) {
        return vget_lane_u64(vreinterpret_u64_u32(vceq_s32(a, b)), 0) == ~uint64_t{0};
    }
    static Ints loadInts(const int32_t* p) { return vld1_s32(p); }
    static void storeInts(int32_t* p, Ints v) { vst1_s32(p, v); }

    static Floats toFloats(Doubles v) { return vcvt_f32_f64(v); }  // to nearest
    static Doubles floatsToDoubles(Floats v) { return vcvt_f64_f32(v); }
    static bool allEqual(Floats a, Floats b) {
        return vget_lane_u64(vreinterpret_u64_u32(vceq_f32(a, b)), 0) == ~uint64_t{0};
    }

    // m * 2^floor(n / N) for shifted = n / N + 1.5 * 2^52 / N (N = 2^EXP2_TABLE_BITS) and
    // rounded = n / N, for a normal result: from shifted's bits, (n + c) >> BITS << 52 is
    // floor(n / N) << 52 modulo 2^64 (c, the shifter's bits, vanishes), added to m's exponent.
    static Doubles scaleByTableSteps(Doubles m, Doubles shifted, Doubles /*rounded*/) {
        const uint64x2_t scale =
            vshlq_n_u64(vshrq_n_u64(vreinterpretq_u64_f64(shifted), EXP2_TABLE_BITS), 52);
        return vreinterpretq_f64_u64(vaddq_u64(vreinterpretq_u64_f64(m), scale));
    }
    // 2^(j / 256) rounded (the hi of its row), j = n mod 256, n in the low bits of shifted =
    // n / N + 1.5 * 2^52 / N: the table of lane-at-a-time loads.
    static constexpr int EXP2_TABLE_BITS = 8;
    static Doubles exp2Step(Doubles shifted) {
        const uint64x2_t bits = vreinterpretq_u64_f64(shifted);
        const float64x1_t first = vld1_f64(&EXP2_FRACTION[vgetq_lane_u64(bits, 0) & 255].hi);
        const float64x1_t second = vld1_f64(&EXP2_FRACTION[vgetq_lane_u64(bits, 1) & 255].hi);
        return vcombine_f64(first, second);
    }
};
