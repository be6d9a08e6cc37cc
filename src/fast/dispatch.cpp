// SPDX-License-Identifier: MIT
// The one place that knows the widths: which kernels a path runs. PowPath::Fast takes the
// widest the processor and the system allow, asked anew at every call of the system's own
// record (no CPUID, which a virtual machine traps, and nothing kept); where the system keeps
// none (glibc before 2.33), SSE2 on x86-64. FMA is asked before AVX2: Windows names no FMA,
// so a call to the system is saved there. The other paths force a width, for tests, and fall
// back to the next narrower one where a build lacks it.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"
#include "simd/cpu_features.h"
#include "simd/targets.h"
#include "tevorlin_internal.h"

namespace tevorlin {

const Kernels& kernelsFor(PowPath path) {
#if TEVORLIN_BUILD_AVX512
    if (path == PowPath::FastAvx512 || (path == PowPath::Fast && cpu::hasAvx512f())) {
        return avx512::KERNELS;
    }
#endif
#if TEVORLIN_BUILD_AVX2
    if (path == PowPath::FastAvx512 || path == PowPath::FastAvx2Fma ||
        (path == PowPath::Fast && cpu::hasFma() && cpu::hasAvx2())) {
        return avx2_fma::KERNELS;
    }
    if (path == PowPath::FastAvx2 || (path == PowPath::Fast && cpu::hasAvx2())) {
        return avx2::KERNELS;
    }
#endif
#if TEVORLIN_BUILD_SSE2
    if (path != PowPath::FastScalar) {
        return sse2::KERNELS;
    }
#endif
#if TEVORLIN_BUILD_NEON
    if (path != PowPath::FastScalar) {
        return neon::KERNELS;
    }
#endif
#if TEVORLIN_BUILD_WASM_SIMD
    if (path != PowPath::FastScalar) {
        return wasm_simd::KERNELS;
    }
#endif
    static_cast<void>(path);
    return scalar::KERNELS;
}

}  // namespace tevorlin
