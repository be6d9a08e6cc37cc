// SPDX-License-Identifier: MIT
// The kernels in AVX-512 registers, eight lanes, where the processor and the system have AVX-512F.
// Only the functions defined here may use its instructions: they sit in a target region of
// their own, in a namespace of their own, so that no copy of shared inline code is one.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_AVX512
#  include <immintrin.h>

// GCC 12 warns of the deliberately undefined vectors inside its own AVX-512 intrinsics, and
// unoptimised, of the all-lanes mask its roundscale macro casts.
#  if defined(__GNUC__) && !defined(__clang__)
#    pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#    pragma GCC diagnostic ignored "-Wuninitialized"
#    pragma GCC diagnostic ignored "-Wsign-conversion"
#  endif

TEVORLIN_TARGET_REGION_BEGIN("avx512f")
namespace tevorlin::avx512 {
#  include "simd/vec_avx512.h"

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecAvx512>();
}  // namespace tevorlin::avx512
TEVORLIN_TARGET_REGION_END
#endif
