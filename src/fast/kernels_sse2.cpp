// SPDX-License-Identifier: MIT
// The kernels in SSE2 registers, two lanes: every x86-64 processor, and 32-bit x86 with SSE2.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_SSE2
#  include <emmintrin.h>

namespace tevorlin::sse2 {
#  include "simd/vec_sse2.h"

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecSse2>();
}  // namespace tevorlin::sse2
#endif
