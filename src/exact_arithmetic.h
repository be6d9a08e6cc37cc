// SPDX-License-Identifier: MIT
// Included first by every source file of the library, so that no compiler setting can fuse a
// multiply and an add: the tables are defined by IEEE double operations rounded one by one, and
// the correctly rounded pow's exact products and sums rely on it. The build passes
// -ffp-contract=off too; this keeps a build with other flags (a vendored copy, GCC's default
// -ffp-contract=fast for GNU dialects, any AArch64 build) exact. Where the code wants a fused
// operation it says so with std::fma.
#ifndef TEVORLIN_EXACT_ARITHMETIC_H
#define TEVORLIN_EXACT_ARITHMETIC_H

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
