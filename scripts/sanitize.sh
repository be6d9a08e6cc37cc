#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer, then under
# ThreadSanitizer (both with clang; every report is fatal).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in sanitize tsan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$(nproc)"
done
