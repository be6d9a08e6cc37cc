// SPDX-License-Identifier: MIT
// tevorlin-curve --check.
#include "self_check.h"

#include "reference_digests.h"

namespace tevorlin::cli {

bool checkAgainstReference(std::string& report) {
    for (int index = 0; index < REFERENCE_SWEEP_RANGES; ++index) {
        char line[REFERENCE_SWEEP_LINE_SIZE];
        if (referenceSweepLine(index, line) != 0) {
            report = "the library rejected a gamma of the reference sweep";
            return false;
        }
        const std::string expected = REFERENCE_DIGESTS[index];
        // The whole line is compared, settings as well as digest, so REFERENCE_DIGESTS must keep
        // the sweep's index order and its exact text format.
        if (expected != line) {
            // The index is decoded again to name the settings. The digest spans all gammas of a
            // range, so the report can't tell which gamma differs.
            const SweepRange r = referenceSweepRange(index);
            report = "tables differ from the reference at mode " + std::to_string(r.mode) +
                     ", sub-mode " + std::to_string(r.subMode) + ", multiplier " +
                     std::to_string(r.levelMultiplier) + ", peak scale " +
                     std::to_string(r.peakScale) + " (got '" + line + "', expected '" + expected +
                     "')";
            return false;
        }
    }
    // Reached only when every range matched; each range stands for REFERENCE_SWEEP_GAMMAS tables.
    report = std::to_string(REFERENCE_SWEEP_RANGES * REFERENCE_SWEEP_GAMMAS) +
             " tables match the reference";
    return true;
}

}  // namespace tevorlin::cli
