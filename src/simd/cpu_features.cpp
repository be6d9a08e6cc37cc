// SPDX-License-Identifier: MIT
// The system's answers to which vector widths may run (simd/cpu_features.h).
#include "exact_arithmetic.h"  // first: before any code it covers

#include "simd/cpu_features.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#elif defined(__x86_64__) && defined(__linux__)
#  include <features.h>
#  if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#    define TEVORLIN_GLIBC_CPU_RECORD 1
// glibc's header is C; clang, unlike gcc, has no _Bool in C++, where it is bool.
#    if defined(__clang__)
#      define _Bool bool  // NOLINT(bugprone-reserved-identifier)
#    endif
#    include <sys/platform/x86.h>
#    if defined(__clang__)
#      undef _Bool
#    endif
// Weak, and stripped of its version after the link (src/export/unversion_weak_references.cpp):
// the record came with glibc 2.33, and the library loads on glibc 2.17 and up, where an older
// glibc without it leaves the address null.
#    pragma weak __x86_get_cpuid_feature_leaf
#  endif
#endif

namespace tevorlin::cpu {

#if defined(_WIN32)
// PF_AVX2_INSTRUCTIONS_AVAILABLE and PF_AVX512F_INSTRUCTIONS_AVAILABLE, which older SDKs and
// MinGW's headers lack: true only where the processor has the set and Windows saves its state.
constexpr DWORD AVX2_FEATURE = 40;
constexpr DWORD AVX512F_FEATURE = 41;

bool hasAvx2() { return IsProcessorFeaturePresent(AVX2_FEATURE) != 0; }
bool hasFma() { return false; }  // no feature flag names it: AVX2 runs unfused
bool hasAvx512f() { return IsProcessorFeaturePresent(AVX512F_FEATURE) != 0; }
#elif defined(TEVORLIN_GLIBC_CPU_RECORD)
// "Active": the processor has it and the kernel saves its registers. Without the record (glibc
// before 2.33) every answer is no, and the SSE2 kernels run.
static bool hasRecord() { return &__x86_get_cpuid_feature_leaf != nullptr; }
bool hasAvx2() { return hasRecord() && CPU_FEATURE_ACTIVE(AVX2); }
bool hasFma() { return hasRecord() && CPU_FEATURE_ACTIVE(FMA); }
bool hasAvx512f() { return hasRecord() && CPU_FEATURE_ACTIVE(AVX512F); }
#else
bool hasAvx2() { return false; }
bool hasFma() { return false; }
bool hasAvx512f() { return false; }
#endif

}  // namespace tevorlin::cpu
