// SPDX-License-Identifier: MIT
// Which vector widths this build compiles kernels for, and the target regions that let one
// file of the library hold code for an instruction set the rest of it may not use.
#ifndef TEVORLIN_TARGETS_H
#define TEVORLIN_TARGETS_H

// SSE2 is the baseline of x86-64; 32-bit x86 builds ask for it (the arithmetic needs it).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#  define TEVORLIN_BUILD_SSE2 1
#else
#  define TEVORLIN_BUILD_SSE2 0
#endif

// 32-bit x86 makes a double from two integer halves through memory, where the load waits
// for both stores to land: there the one-lane bit operations on doubles run in SSE2 registers
// (<emmintrin.h>), each the same operation on the same bits.
#if TEVORLIN_BUILD_SSE2 && (defined(__i386__) || defined(_M_IX86))
#  define TEVORLIN_DOUBLE_BITS_IN_SSE2 1
#else
#  define TEVORLIN_DOUBLE_BITS_IN_SSE2 0
#endif

// AVX2 and AVX-512F units, compiled for any x86 processor and run only where it has them.
#if TEVORLIN_BUILD_SSE2 && (defined(__GNUC__) || defined(_MSC_VER))
#  define TEVORLIN_BUILD_AVX2 1
#  define TEVORLIN_BUILD_AVX512 1
#else
#  define TEVORLIN_BUILD_AVX2 0
#  define TEVORLIN_BUILD_AVX512 0
#endif

// NEON is the baseline of AArch64.
#if defined(__aarch64__) && defined(__ARM_NEON)
#  define TEVORLIN_BUILD_NEON 1
#else
#  define TEVORLIN_BUILD_NEON 0
#endif

// WebAssembly's 128-bit SIMD, where the module is built for it (-msimd128): engines that
// lack it refuse the whole module, so the package ships a scalar one beside it.
#if defined(__wasm_simd128__)
#  define TEVORLIN_BUILD_WASM_SIMD 1
#else
#  define TEVORLIN_BUILD_WASM_SIMD 0
#endif

// TEVORLIN_TARGET_REGION_BEGIN("avx2") ... TEVORLIN_TARGET_REGION_END: every function defined
// in between may use that instruction set. Clang ignores GCC's pragma and needs its own; MSVC
// compiles any intrinsic anywhere.
#if defined(__clang__)
#  define TEVORLIN_PRAGMA(text) _Pragma(#  text)
#  define TEVORLIN_TARGET_REGION_BEGIN(isa) \
    TEVORLIN_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#  define TEVORLIN_TARGET_REGION_END _Pragma("clang attribute pop")
#elif defined(__GNUC__)
#  define TEVORLIN_PRAGMA(text) _Pragma(#  text)
#  define TEVORLIN_TARGET_REGION_BEGIN(isa) \
    _Pragma("GCC push_options") TEVORLIN_PRAGMA(GCC target(isa))
#  define TEVORLIN_TARGET_REGION_END _Pragma("GCC pop_options")
#else
#  define TEVORLIN_TARGET_REGION_BEGIN(isa)
#  define TEVORLIN_TARGET_REGION_END
#endif

// For the small functions of a kernel's inner loop, which compilers otherwise leave as calls.
#if defined(__GNUC__)
#  define TEVORLIN_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#  define TEVORLIN_ALWAYS_INLINE __forceinline
#else
#  define TEVORLIN_ALWAYS_INLINE inline
#endif

// Before a loop over a block's vectors: unrolled by eight, so that the processor finds the
// vectors' independent work side by side (a block of AVX-512 vectors whole; more adds a third to
// the library's size and no speed). Not in WebAssembly, whose engines gain nothing from it while
// the module grows by half.
#if defined(__GNUC__) && !defined(__wasm__)
#  define TEVORLIN_UNROLLED _Pragma("GCC unroll 8")
#else
#  define TEVORLIN_UNROLLED
#endif

// For a kernel's loop that keeps its constants in registers: so that no call of the caller's
// finds them live and spills them to the stack.
#if defined(__GNUC__)
#  define TEVORLIN_NEVER_INLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#  define TEVORLIN_NEVER_INLINE __declspec(noinline)
#else
#  define TEVORLIN_NEVER_INLINE
#endif

#endif  // TEVORLIN_TARGETS_H
