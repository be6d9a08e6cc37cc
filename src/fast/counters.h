// SPDX-License-Identifier: MIT
// Counts of the fast path's hand-overs to the plain computation, in the internals' builds for
// probes and tests (TEVORLIN_PROBES); elsewhere the counting compiles to nothing.
#ifndef TEVORLIN_COUNTERS_H
#define TEVORLIN_COUNTERS_H

namespace tevorlin {

#ifdef TEVORLIN_PROBES
// Entries whose decision the margin did not settle, so that tablePow was called.
inline thread_local long tablePowCalls = 0;
// Knees the prediction did not prove, so that the plain bisection ran.
inline thread_local long kneeFallbacks = 0;

inline void countTablePowCall() { ++tablePowCalls; }
inline void countKneeFallback() { ++kneeFallbacks; }
#else
inline void countTablePowCall() {}
inline void countKneeFallback() {}
#endif

}  // namespace tevorlin

#endif  // TEVORLIN_COUNTERS_H
