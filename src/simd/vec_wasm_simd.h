// SPDX-License-Identifier: MIT
// The vector vocabulary in WebAssembly's 128-bit SIMD: two double lanes, their int32s and
// floats in the low half of a register. The operations of vec_scalar.h, lane for lane; none
// fused (the proposal has no fused multiply-add, and relaxed SIMD is not asked for).
//
// Included once, inside the wasm SIMD target's namespace (fast/kernels_wasm_simd.cpp), after
// <wasm_simd128.h>; so it has no include guard.

#include "exact_arithmetic.h"

struct VecWasmSimd {
    // v itself, hidden from the optimiser: clang 14 turns a whole-vector conversion whose
    // upper lanes go unused into one scalar conversion per lane, each with its range checks,
    // unless it cannot see how the result is used.
    static v128_t opaque(v128_t v) {
        __asm__("" : "+r"(v));
        return v;
    }

    static constexpr int LANES = 2;
    using Doubles = v128_t;  // f64x2
    using Mask = v128_t;     // i64x2
    // Types of their own, so that allEqual compares int32s and floats each as what they are.
    struct Ints {
        v128_t lanes;  // i32x4, lanes 0 and 1
    };
    struct Floats {
        v128_t lanes;  // f32x4, lanes 0 and 1
    };

    static Doubles set(double v) { return wasm_f64x2_splat(v); }
    static Doubles held(Doubles v) { return v; }  // v: its constants fold well here
    // v, for a loop's whole run: V8, short of registers in a loop, rebuilds a vector constant
    // at each use (three or four instructions); a value read from memory it keeps or reloads.
    static Doubles loopInvariant(Doubles v) {
        volatile v128_t kept = v;
        return kept;
    }
    static Doubles load(const double* p) { return wasm_v128_load(p); }
    static void store(double* p, Doubles v) { wasm_v128_store(p, v); }
    static Doubles add(Doubles a, Doubles b) { return wasm_f64x2_add(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return wasm_f64x2_sub(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return wasm_f64x2_mul(a, b); }
    // a * b + c, rounded twice: only where a fast value is made, never where a table value is.
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) {
        return wasm_f64x2_add(wasm_f64x2_mul(a, b), c);
    }
    static Doubles min(Doubles a, Doubles b) { return wasm_f64x2_pmin(a, b); }  // b < a ? b : a
    static Mask greater(Doubles a, Doubles b) { return wasm_f64x2_gt(a, b); }
    static Doubles select(Mask m, Doubles ifTrue, Doubles ifFalse) {
        return wasm_v128_bitselect(ifTrue, ifFalse, m);
    }
    // A bitmask, which V8 makes one instruction on x86 where all_true takes four.
    static bool allWithinInt32(Doubles v) {
        return wasm_i64x2_bitmask(wasm_f64x2_lt(wasm_f64x2_abs(v), set(2147483648.0))) == 3;
    }
    static bool allAtLeast(Doubles v, Doubles bound) {
        return wasm_i64x2_bitmask(wasm_f64x2_ge(v, bound)) == 3;
    }

    // For lanes within int32: trunc(v) as doubles (one instruction, where V8 makes a checked
    // conversion four), and v's whole values as int32s, the low words of v + 1.5 * 2^52,
    // exact for |v| < 2^51, whose low 32 bits are v's two's complement.
    static Doubles wholeTowardZero(Doubles v) { return wasm_f64x2_trunc(v); }
    static Ints wholeToInts(Doubles v) {
        const v128_t shifted = wasm_f64x2_add(v, set(0x1.8p52));
        return {wasm_i32x4_shuffle(shifted, shifted, 0, 2, 0, 2)};
    }
    // Within int32 as the kernels use it, by the two above; beyond, some int32 (never used, see
    // curve_kernels.h).
    static Ints truncate(Doubles v) { return wholeToInts(wholeTowardZero(v)); }
    static Doubles intsToDoubles(Ints v) { return wasm_f64x2_convert_low_i32x4(v.lanes); }
    // Whether a and b truncate alike in every lane (within int32): compared as doubles, so
    // that neither needs converting.
    static bool allSameTruncation(Doubles a, Doubles b) {
        return wasm_i64x2_bitmask(wasm_f64x2_eq(wholeTowardZero(a), wholeTowardZero(b))) == 3;
    }
    static Ints iota(int32_t first, int32_t step) {
        return {wasm_i32x4_make(first, first + step, 0, 0)};
    }
    static Ints setInts(int32_t v) { return {wasm_i32x4_make(v, v, 0, 0)}; }
    static Ints addInts(Ints a, Ints b) { return {wasm_i32x4_add(a.lanes, b.lanes)}; }
    static Ints maxInts(Ints a, Ints b) { return {wasm_i32x4_max(a.lanes, b.lanes)}; }
    static bool allEqual(Ints a, Ints b) {  // lanes 0 and 1
        return wasm_i64x2_extract_lane(wasm_i32x4_eq(a.lanes, b.lanes), 0) == -1;
    }
    static Ints loadInts(const int32_t* p) { return {wasm_v128_load64_zero(p)}; }
    static void storeInts(int32_t* p, Ints v) { wasm_v128_store64_lane(p, v.lanes, 0); }

    // To nearest; kept whole (above), as clang 14 would demote and promote lane by lane.
    static Floats toFloats(Doubles v) { return {opaque(wasm_f32x4_demote_f64x2_zero(v))}; }
    static Doubles floatsToDoubles(Floats v) { return wasm_f64x2_promote_low_f32x4(v.lanes); }
    static bool allEqual(Floats a, Floats b) {
        return wasm_i64x2_extract_lane(wasm_f32x4_eq(a.lanes, b.lanes), 0) == -1;
    }

    // m * 2^floor(n / N) for shifted = n / N + 1.5 * 2^52 / N (N = 2^EXP2_TABLE_BITS) and
    // rounded = n / N, for a normal result: from shifted's bits, (n + c) >> BITS << 52 is
    // floor(n / N) << 52 modulo 2^64 (c, the shifter's bits, vanishes), added to m's exponent.
    static Doubles scaleByTableSteps(Doubles m, Doubles shifted, Doubles /*rounded*/) {
        return wasm_i64x2_add(m, wasm_i64x2_shl(wasm_u64x2_shr(shifted, EXP2_TABLE_BITS), 52));
    }
    // 2^(j / 256) rounded (the hi of its row), j = n mod 256, n in the low bits of shifted =
    // n / N + 1.5 * 2^52 / N: the table of lane-at-a-time loads.
    static constexpr int EXP2_TABLE_BITS = 8;
    static Doubles exp2Step(Doubles shifted) {
        const auto first = static_cast<size_t>(wasm_i64x2_extract_lane(shifted, 0) & 255);
        const auto second = static_cast<size_t>(wasm_i64x2_extract_lane(shifted, 1) & 255);
        return wasm_f64x2_make(EXP2_FRACTION[first].hi, EXP2_FRACTION[second].hi);
    }
};
