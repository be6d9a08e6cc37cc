#!/usr/bin/env bash
# Builds and runs every test: the native build, then the 32-bit Windows DLL under Wine when
# the MinGW-w64 cross compiler and Wine are installed (scripts/install-windows-toolchain.sh).
# TEVORLIN_REQUIRE_WINDOWS=1 turns a missing Windows toolchain into a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default
cmake --build --preset default
ctest --preset default

missing=""
for tool in i686-w64-mingw32-g++-posix i686-w64-mingw32-objdump wine; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "Windows tests skipped: not installed:$missing (run scripts/install-windows-toolchain.sh)"
    [ "${TEVORLIN_REQUIRE_WINDOWS:-0}" = 1 ] && exit 1
    exit 0
fi

export WINEDEBUG=-all
wineboot --init >/dev/null 2>&1 || true  # make the Wine prefix once, before tests run in parallel
cmake --preset win32
cmake --build --preset win32
ctest --preset win32
