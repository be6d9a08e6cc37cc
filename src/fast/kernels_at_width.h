// SPDX-License-Identifier: MIT
// The kernels at one vector width. Each fast/kernels_<width>.cpp includes fast/kernels.h first
// (for <bit>, <cmath>, <cstdint>, <limits>, the fast path's tables and the Kernels table's
// type), then, inside the width's namespace and target region, its vocabulary
// (simd/vec_<width>.h, after its intrinsics header) and this file, and defines its KERNELS
// from kernelsOver<its vocabulary>. Included once per width; so no include guard.

// The one-lane vocabulary: every width settles the lanes its margin leaves with it.
#include "simd/vec_scalar.h"
// The fast pow, then the kernels over it, written once over the vocabulary.
#include "fast/fast_pow_lanes.h"

#include "fast/curve_kernels.h"
