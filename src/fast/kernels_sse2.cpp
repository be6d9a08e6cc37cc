// SPDX-License-Identifier: MIT
// The kernels in SSE2 registers, two lanes: every x86-64 processor, and 32-bit x86 with SSE2.
#include "fast/kernels.h"
#include "simd/targets.h"

#if TEVORLIN_BUILD_SSE2
#  include <emmintrin.h>

namespace tevorlin::sse2 {
#  include "fast/curve_kernels.h"
#  include "simd/vec_scalar.h"
#  include "simd/vec_sse2.h"
constinit const Kernels KERNELS = kernelsOver<VecSse2>();
}  // namespace tevorlin::sse2
#endif
