#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang, ASan + UBSan) and fuzzes each in turn:
# fuzz_generated_gamma_curve (every promise of GeneratedGammaCurve) and fuzz_fast_path (the
# fast path against the plain computation).
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer flags...]     (default 60 seconds each; 0 runs until stopped)
# New inputs collect in build/fuzz/corpus; the committed seeds in fuzz/corpus are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=abort_on_error=1
for target in fuzz_generated_gamma_curve fuzz_fast_path; do
    echo "=== $target"
    build/fuzz/fuzz/$target -max_total_time="$seconds" -print_final_stats=1 \
        "$@" build/fuzz/corpus fuzz/corpus
done
