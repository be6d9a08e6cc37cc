// SPDX-License-Identifier: MIT
// The shapes of the generated constant tables (fast_pow_tables.h), which the fast path and
// the pow's first phase both read.
#ifndef TEVORLIN_SPLIT_DOUBLE_H
#define TEVORLIN_SPLIT_DOUBLE_H

#include <cstddef>

namespace tevorlin {

// A value as the sum of two doubles: hi, the double nearest it, and lo, the double nearest
// what is left.
struct SplitDouble {
    double hi;
    double lo;
};

// N such values, their his and their los each in a row, as vector loads take them.
template <std::size_t N>
struct SplitRows {
    double hi[N];
    double lo[N];
};

}  // namespace tevorlin

#endif  // TEVORLIN_SPLIT_DOUBLE_H
