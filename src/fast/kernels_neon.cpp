// SPDX-License-Identifier: MIT
// The kernels in NEON registers, two lanes: every AArch64 processor.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_NEON
#  include <arm_neon.h>

namespace tevorlin::neon {
#  include "simd/vec_neon.h"

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecNeon>();
}  // namespace tevorlin::neon
#endif
