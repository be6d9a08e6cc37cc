// SPDX-License-Identifier: MIT
// The AVX2 kernels with the fast pow's multiply-adds fused (simd/vec_avx2_fma.h), where the
// processor and the system have AVX2 and FMA. Their own target region and namespace, as for
// every width.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_AVX2
#  include <immintrin.h>

TEVORLIN_TARGET_REGION_BEGIN("avx2,fma")
namespace tevorlin::avx2_fma {
#  include "simd/vec_avx2.h"
#  include "simd/vec_avx2_fma.h"

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecAvx2Fma>();
}  // namespace tevorlin::avx2_fma
TEVORLIN_TARGET_REGION_END
#endif
