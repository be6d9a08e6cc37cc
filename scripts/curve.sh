#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library and tevorlin-curve, then runs it with the given options.
#   scripts/curve.sh --gamma 1.8
# The build is quiet when it succeeds; when it fails, its output is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset default && cmake --build --preset default --target tevorlin-curve; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "scripts/curve.sh: the build failed" >&2
    exit 1
fi
rm -f "$log"
trap - EXIT
exec build/default/tools/tevorlin-curve "$@"
