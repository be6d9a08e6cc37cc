// SPDX-License-Identifier: MIT
// libFuzzer target: any six arguments give the same table, and the same status, on the fast
// path at every width this processor runs as on the plain computation; and the knee solver gives
// the same knee on both for any finite height, not only those a call can derive. The input's layout
// is in fuzz_input.h.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fast_path_widths.h"
#include "fuzz_input.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tevorlin;
    const fuzzing::Arguments a = fuzzing::readArguments(data, size);
    std::array<int32_t, TEVORLIN_TABLE_SIZE> plain{};
    const int32_t plainStatus = generateGammaCurve(plain.data(), a.gamma, a.levelMultiplier,
                                                   a.peakScale, a.mode, a.subMode, PowPath::Plain);
    static const std::vector<PowPath> widths = test::runnableFastWidths();
    for (const PowPath width : widths) {
        std::array<int32_t, TEVORLIN_TABLE_SIZE> fast{};
        const int32_t fastStatus = generateGammaCurve(fast.data(), a.gamma, a.levelMultiplier,
                                                      a.peakScale, a.mode, a.subMode, width);
        fuzzing::require(fastStatus == plainStatus, "the same status on every path");
        fuzzing::require(fast == plain, "the same table on every path");
    }

    // The multiplier's and the peak scale's bits, read as a double, are the height.
    const auto height = std::bit_cast<double>(
        static_cast<uint64_t>(static_cast<uint32_t>(a.levelMultiplier) |
                              static_cast<uint64_t>(static_cast<uint32_t>(a.peakScale)) << 32));
    if (std::isfinite(height) && a.gamma > GAMMA_TOE_THRESHOLD && a.gamma <= GAMMA_MAX) {
        fuzzing::require(solveKnee(height, a.gamma, 0.0, 256.0, PowPath::Fast) ==
                             solveKnee(height, a.gamma, 0.0, 256.0, PowPath::Plain),
                         "the same knee on both paths");
    }
    return 0;
}
