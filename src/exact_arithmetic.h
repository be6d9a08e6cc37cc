// SPDX-License-Identifier: MIT
// Included first by every source file of the library, so that no compiler setting can fuse a
// multiply and an add: the tables are defined by IEEE double operations rounded one by one, and
// the correctly rounded pow's exact products and sums rely on it. The build passes
// -ffp-contract=off too; this keeps a build with other flags (a vendored copy, GCC's default
// -ffp-contract=fast for GNU dialects, any AArch64 build) exact. Where the code wants a fused
// operation it says so with std::fma.
#ifndef TEVORLIN_EXACT_ARITHMETIC_H
#define TEVORLIN_EXACT_ARITHMETIC_H

// What no pragma undoes, where flags after the build's own reach the compiler (the configure
// step refuses those it sees: cmake/TevorlinRefuseUnsafeFlags.cmake).
#if defined(__FAST_MATH__)
#  error "Tevorlin refuses -ffast-math and -Ofast: they reorder, fuse and flush IEEE operations"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#  error "Tevorlin refuses -ffinite-math-only: the pow takes and returns NaNs and infinities"
#endif
#if defined(__ASSOCIATIVE_MATH__)
#  error "Tevorlin refuses -fassociative-math (and -funsafe-math-optimizations): they reorder sums"
#endif

#if defined(__clang__)
// Holds for the rest of the file, header code included; clang's -ffp-contract=fast alone
// disregards it (see docs/exactness.md).
#  pragma clang fp contract(off)
#elif defined(__GNUC__)
// GCC ignores STDC FP_CONTRACT in C++; a per-function option it honours, also in the code it
// inlines from intrinsics.
#  pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#  pragma fp_contract(off)
#endif

#endif
