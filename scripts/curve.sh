#!/usr/bin/env bash
# Builds the library and tevorlin-curve, then runs it with the given options.
#   scripts/curve.sh --gamma 1.8
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target tevorlin-curve >/dev/null
exec build/default/tools/tevorlin-curve "$@"
