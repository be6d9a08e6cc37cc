// SPDX-License-Identifier: MIT
// The kernels at one lane: what processors without a vector unit of ours run.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

namespace tevorlin::scalar {
#include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecScalar>();
}  // namespace tevorlin::scalar
