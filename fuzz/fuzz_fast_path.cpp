// SPDX-License-Identifier: MIT
// libFuzzer target: any six arguments give the same table, and the same status, on the fast
// path as on the plain computation. The input's layout is in fuzz_input.h.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tevorlin;
    const fuzzing::Arguments a = fuzzing::readArguments(data, size);
    std::array<int32_t, TEVORLIN_TABLE_SIZE> fast{};
    std::array<int32_t, TEVORLIN_TABLE_SIZE> plain{};
    const int32_t fastStatus = generateGammaCurve(fast.data(), a.gamma, a.levelMultiplier,
                                                  a.peakScale, a.mode, a.subMode, PowPath::Fast);
    const int32_t plainStatus = generateGammaCurve(plain.data(), a.gamma, a.levelMultiplier,
                                                   a.peakScale, a.mode, a.subMode, PowPath::Plain);
    fuzzing::require(fastStatus == plainStatus, "the same status on both paths");
    fuzzing::require(fast == plain, "the same table on both paths");
    return 0;
}
