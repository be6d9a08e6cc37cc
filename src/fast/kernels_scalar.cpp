// SPDX-License-Identifier: MIT
// The kernels at one lane: what processors without a vector unit of ours run.
#include "fast/kernels.h"

namespace tevorlin::scalar {
#define TEVORLIN_VOCABULARY VecScalar
#include "fast/kernels_at_width.h"
}  // namespace tevorlin::scalar
