// SPDX-License-Identifier: MIT
// The kernels at one lane: what processors without a vector unit of ours run.
#include "fast/kernels.h"

namespace tevorlin::scalar {
#include "simd/vec_scalar.h"
#include "fast/curve_kernels.h"
constinit const Kernels KERNELS = kernelsOver<VecScalar>();

double fastExp2(double hi, double lo) { return fastExp2Lanes<VecScalar>(hi, lo); }
}  // namespace tevorlin::scalar
