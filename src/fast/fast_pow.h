// SPDX-License-Identifier: MIT
// The fast path: pow(x, y) approximated with a proven error bound (the kernel itself is
// fast/fast_pow_lanes.h, written once for every vector width), and the rule that lets such an
// approximation decide a table entry only where it provably decides it as tablePow would.
//
// Every pow result reaches a table only through a decision that is monotone in it (the
// power curve's entry, the float a toe segment's power rounds to). If the decision is the
// same at both ends of an interval known to hold tablePow's result, it is that result's
// decision; otherwise tablePow is called. (The knee's bases are arbitrary: its fast power
// and log2 have bounds of their own, fast_knee_solver.cpp.)
//
// Error analysis. pow(x, y) = 2^t with t = y * log2(x), |t| <= T for the loop at hand.
// - log2(x) is tabled for the 255 bases of each curve as the double nearest it, within
//   2^-53 |log2(x)|, and t = y * log2(x) is that times y, rounded once more: so
//   |error of t| <= (2^-53 + 2^-53 + 2^-106) |t| < 2^-52 T.
// - 2^t = 2^k * 2^(j/N) * 2^f with n = k*N + j the integer nearest N t: adding 1.5 * 2^52 / N
//   to t rounds it to n / N and leaves n in the low bits, from which j and k are read; f =
//   t - n / N in [-1/2N, 1/2N] is computed exactly (Sterbenz). 2^(j/N) is tabled as the double
//   nearest it (2^-53), and 2^f = 1 + q, q = expm1(f ln 2), by its series in f to degree D,
//   each coefficient (ln 2)^k / k! the double nearest it (their rounding inside the bounds):
//     N = 256, D = 4 (lane-at-a-time loads): |f| <= 1/512, truncation < 2^-54;
//     N = 16, D = 6 (AVX-512, table in registers): |f| <= 1/32, truncation < 2^-50.9
//     (its first term, (ln 2 / 32)^7 / 7!, is 2^-51.0; the rest lifts it just above).
//   Horner's rule keeps q within 2^-50 |q| (at most 2D roundings of 2^-53, fused or not), so
//   step * q adds at most 2^-50 |q| <= 2^-55.5 relative; step * q + step rounds by at most
//   2^-53 + 2^-58.5 (once where fused). Scaling by 2^k is exact.
// - A t error of d gives a relative error of ln 2 * d in 2^t. In all, at the worst width
//   (N = 16 for the series):
//     relative error <= ln 2 * 2^-52 T + 2^-50.3.
//   Power curve: y <= 1.9, |log2(i/255)| <= 8: T = 15.2, bound 2^-48.2.
//   Toe segment: y <= 5, |log2(i/256)| <= 8: T = 40, bound 2^-47.0.
//   FAST_POW_BOUND, 2^-46, covers both; tests/fast_path/fast_pow_bound_test.cpp measures it
//   at every width, and proofs/fast_pow_bound.py composes it from the code's own operations.
// - The widths that load a lane at a time without FMA (scalar, SSE2, AVX2) run the same
//   operations in the same order, unfused, so they give the same bits; AVX2 with FMA and
//   AVX-512 fuse the series' multiply-adds and may differ in the last bits. Each is within the
//   bound (proofs/evaluation.py proves each evaluation), and that is all a decision relies on.
// - tablePow is correctly rounded (src/pow/), within 2^-53 relative. Then its result lies
//   within p' (1 +- (2^-53 + 2^-46 + 2^-85)) of the fast result p', and FAST_POW_MARGIN =
//   2^-45 covers it even after p' +- p' * 2^-45 rounds (2^-53 relative): 2^-46 + 2^-52 + 2^-85
//   < 2^-45.9. (proofs/fast_pow_bound.py checks it.) The tighter the margin, the fewer
//   entries need tablePow; every decision it makes is tablePow's either way.
#ifndef TEVORLIN_FAST_POW_H
#define TEVORLIN_FAST_POW_H

#include "exact_arithmetic.h"

#include "fast/counters.h"
#include "generated/fast_pow_tables.h"

// The margin proofs/fast_pow_bound.py checks. Only the tests' probe builds may set another
// (one with none, to show that a test fails without it): the library's is always this one.
#if defined(TEVORLIN_FAST_POW_MARGIN) && !defined(TEVORLIN_PROBES)
#  error "TEVORLIN_FAST_POW_MARGIN is for probe builds: the proof covers the default only"
#endif
#ifndef TEVORLIN_FAST_POW_MARGIN
#  define TEVORLIN_FAST_POW_MARGIN 0x1p-45
#endif

namespace tevorlin {

inline constexpr double FAST_POW_BOUND = 0x1p-46;  // relative, on the domains above
inline constexpr double FAST_POW_MARGIN = TEVORLIN_FAST_POW_MARGIN;
inline constexpr double LN2 = 0x1.62e42fefa39efp-1;

// decision(p) for tablePow's p = pow(x, y), given the fast approximation `fast` of it and a
// decision monotone in p: decided by the fast value where both ends of the margin agree,
// otherwise by exact(), which computes pow(x, y) with tablePow.
template <typename Decision, typename Exact>
auto decideOnFastPow(double fast, Decision decision, Exact exact) {
    const double spread = fast * FAST_POW_MARGIN;
    const auto low = decision(fast - spread);
    if (low == decision(fast + spread)) {
        return low;
    }
    countTablePowCall();
    return decision(exact());
}

}  // namespace tevorlin

#endif  // TEVORLIN_FAST_POW_H
