// SPDX-License-Identifier: MIT
// The reference sweep's recorded digests, built into a program from a digest file
// (cmake/TevorlinReferenceDigests.cmake): what tevorlin-curve --check and the host-state
// test compare with.
#ifndef TEVORLIN_REFERENCE_DIGESTS_H
#define TEVORLIN_REFERENCE_DIGESTS_H

#include "reference_sweep.h"

namespace tevorlin {

// One digest line per range of the reference sweep, as sweep_digests prints them.
extern const char* const REFERENCE_DIGESTS[REFERENCE_SWEEP_RANGES];

}  // namespace tevorlin

#endif  // TEVORLIN_REFERENCE_DIGESTS_H
