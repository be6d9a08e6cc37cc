// SPDX-License-Identifier: MIT
// The kernels at one vector width and that width's table of them. Each fast/kernels_<width>.cpp
// includes fast/kernels.h first (for <bit>, <cmath>, <cstdint>, <limits>, the fast path's
// tables and the Kernels table's type), then, inside the width's namespace and target region,
// its vocabulary (simd/vec_<width>.h, after its intrinsics header) and this file, with
// TEVORLIN_VOCABULARY naming the vocabulary. Included once per width; so no include guard.

// The one-lane vocabulary: every width settles the lanes its margin leaves with it.
#include "simd/vec_scalar.h"
// The fast pow and the kernels, written once over the vocabulary.
#include "fast/fast_pow_lanes.h"
#include "fast/curve_kernels.h"

constinit const Kernels KERNELS = kernelsOver<TEVORLIN_VOCABULARY>();

#undef TEVORLIN_VOCABULARY
