// SPDX-License-Identifier: MIT
// The kernels in WebAssembly's 128-bit SIMD, two lanes: the module built with -msimd128.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/kernels.h"

#if TEVORLIN_BUILD_WASM_SIMD
#  include <wasm_simd128.h>

namespace tevorlin::wasm_simd {
#  include "simd/vec_wasm_simd.h"

#  include "fast/kernels_at_width.h"
constinit const Kernels KERNELS = kernelsOver<VecWasmSimd>();
}  // namespace tevorlin::wasm_simd
#endif
