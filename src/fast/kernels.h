// SPDX-License-Identifier: MIT
// The fast path's kernels at one vector width, and the table of them each target fills.
#ifndef TEVORLIN_KERNELS_H
#define TEVORLIN_KERNELS_H

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "absolute_value.h"
#include "fast/fast_pow.h"
#include "generated/fast_pow_tables.h"  // EXP2_FRACTION, which the vocabularies load
#include "plain/curve_rules.h"
#include "simd/targets.h"
#include "tevorlin_internal.h"

#if TEVORLIN_DOUBLE_BITS_IN_SSE2
#  include <emmintrin.h>
#endif

namespace tevorlin {

// max(i, 2i - 36) for each input i: the power curve's two floors, which the entry never goes
// below.
inline constexpr auto POWER_CURVE_FLOORS = [] {
    std::array<int32_t, TABLE_SIZE> floors{};
    for (int32_t i = 0; i < TABLE_SIZE; ++i) {
        floors[static_cast<size_t>(i)] = std::max(i, 2 * i - 36);
    }
    return floors;
}();

// What each width provides; every function makes exactly the plain computation's decisions.
// Each works in whole vectors from the one holding its first entry, so it may also write the
// few entries before that one, which the caller then overwrites (fast/fast_path.cpp).
struct Kernels {
    // Power curve entries 1 to 255, for gamma from 0 to 1.9.
    void (*powerCurve)(int32_t* curve, double gamma, double peakValue);
    // The toe segment's entries curve[first] to curve[255], first >= 1, rounded, for a
    // single-precision exponent from 1.8 to 5.
    void (*toeSegment)(int32_t* curve, int32_t first, double exponent32, const Segment& segment);
#ifdef TEVORLIN_PROBES
    // curve[j] = roundHalfUp(values[j]) for j from first to 255, by the rounding toeSegment
    // runs on each block: for the tests of that rounding on every case; not in the library.
    void (*roundTable)(const double* values, int32_t* curve, int32_t first);
    // powers[i] = the fast pow(x_i, y) for i from 0 to 255, log2Table[i] = log2(x_i): what
    // the decisions above start from, for the tests of its bound; not in the library.
    void (*fastPowers)(const double* log2Table, double y, double* powers);
#endif
};

// One table per target, each compiled in its own namespace (fast/kernels_*.cpp).
namespace scalar {
extern const Kernels KERNELS;
}
namespace sse2 {
extern const Kernels KERNELS;
}
namespace avx2 {
extern const Kernels KERNELS;
}
namespace avx2_fma {
extern const Kernels KERNELS;
}
namespace avx512 {
extern const Kernels KERNELS;
}
namespace neon {
extern const Kernels KERNELS;
}
namespace wasm_simd {
extern const Kernels KERNELS;
}

// The kernels for a path other than Plain (fast/dispatch.cpp).
const Kernels& kernelsFor(PowPath path);

}  // namespace tevorlin

#endif  // TEVORLIN_KERNELS_H
