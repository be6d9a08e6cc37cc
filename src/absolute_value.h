// SPDX-License-Identifier: MIT
// |x| for a double, in the code's own registers. MinGW's 32-bit fabs is a volatile x87
// instruction: each use goes through memory and the x87 stack, and the compiler may not move
// it, which in the knee's and the rounding's loops costs more than the work around it.
#ifndef TEVORLIN_ABSOLUTE_VALUE_H
#define TEVORLIN_ABSOLUTE_VALUE_H

#include "exact_arithmetic.h"

#include <cmath>

namespace tevorlin {

// |x|, exact: the sign bit cleared.
inline double absoluteValue(double x) {
#if defined(__GNUC__)
    return __builtin_fabs(x);
#else
    return std::fabs(x);
#endif
}

}  // namespace tevorlin

#endif  // TEVORLIN_ABSOLUTE_VALUE_H
