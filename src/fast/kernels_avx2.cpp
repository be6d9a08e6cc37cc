// SPDX-License-Identifier: MIT
// The kernels in AVX2 registers, four lanes, where the processor and the system have AVX2.
// Only the functions defined here may use its instructions: they sit in a target region of
// their own, in a namespace of their own, so that no copy of shared inline code is one.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_AVX2
#  include <immintrin.h>

TEVORLIN_TARGET_REGION_BEGIN("avx2")
namespace tevorlin::avx2 {
#  include "simd/vec_avx2.h"

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecAvx2>();
}  // namespace tevorlin::avx2
TEVORLIN_TARGET_REGION_END
#endif
