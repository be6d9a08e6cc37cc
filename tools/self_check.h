// SPDX-License-Identifier: MIT
// tevorlin-curve --check: the reference sweep through the library in use, against the digests
// recorded when this program was built.
#ifndef TEVORLIN_SELF_CHECK_H
#define TEVORLIN_SELF_CHECK_H

#include <string>

namespace tevorlin::cli {

// Recomputes the sweep; returns true with report "72576 tables match the reference", or false
// with report naming the first range whose digest differs.
bool checkAgainstReference(std::string& report);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_SELF_CHECK_H
