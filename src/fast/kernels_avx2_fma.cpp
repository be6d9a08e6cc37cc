// SPDX-License-Identifier: MIT
// The AVX2 kernels with the fast pow's multiply-adds fused, where the processor and the
// system have AVX2 and FMA: each rounds once, inside the fast pow's proven bound
// (proofs/evaluation.py proves the fused series too); no decision uses one. Their own target
// region and namespace, as for every width.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_AVX2
#  include <immintrin.h>

TEVORLIN_TARGET_REGION_BEGIN("avx2,fma")
namespace tevorlin::avx2_fma {
#  include "simd/vec_avx2.h"

struct VecAvx2Fma : VecAvx2 {
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return _mm256_fmadd_pd(a, b, c); }
};

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecAvx2Fma>();
}  // namespace tevorlin::avx2_fma
TEVORLIN_TARGET_REGION_END
#endif
