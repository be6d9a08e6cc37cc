#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test: the native build, the 64-bit Arm build under qemu-user, the
# WebAssembly module and its npm package under Node, the explorer page in Chromium, then the
# 32- and 64-bit Windows DLLs under Wine. What the tests need and this machine lacks is
# installed first (and said so); TEVORLIN_SKIP_WINDOWS=1 leaves the Windows builds out. A
# test left out for want of a tool stops the configure step (TEVORLIN_REQUIRE_ALL_TESTS), and
# the tests run as many at once as there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."
export TEVORLIN_REQUIRE_ALL_TESTS=${TEVORLIN_REQUIRE_ALL_TESTS:-ON}
jobs=$(nproc)
# Under qemu and Wine a test spends part of its time starting the emulator, not computing:
# twice as many at once keep the cores busy.
emulated_jobs=$((2 * jobs))

bash scripts/install-test-tools.sh
cmake --preset default
cmake --build --preset default
ctest --preset default -j "$jobs"

# The library, the tool and their tests cross-built for 64-bit Arm Linux, under qemu-user.
cmake --preset aarch64
cmake --build --preset aarch64
ctest --preset aarch64 -j "$emulated_jobs"

# The WebAssembly module through the npm package, under Node.
cmake --preset wasm
cmake --build --preset wasm
node --test --test-concurrency="$jobs" js/test/*.test.mjs
python3 tests/docs/check_figures.py wasm . build/wasm  # the modules' sizes the docs quote
# The explorer page, the package bundled by esbuild, webpack, rollup and vite, and the docs'
# examples, in headless Chromium driven by puppeteer-core; the package's type and lint checks
# (all pinned by their lockfile). Then the bundles' sizes the docs quote.
npm ci --prefix js/browser-test --no-audit --no-fund --loglevel=error
node --test --test-concurrency="$jobs" js/browser-test/*.test.mjs
python3 tests/docs/check_figures.py bundles . build/wasm/bundle-test

if [ "${TEVORLIN_SKIP_WINDOWS:-0}" = 1 ]; then
    echo "Windows tests skipped: TEVORLIN_SKIP_WINDOWS=1"
    exit 0
fi
bash scripts/install-windows-toolchain.sh

export WINEDEBUG=-all
for preset in win32 win64; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    export WINEPREFIX=$PWD/build/$preset/wine-prefix
    # Make the build's own Wine prefix once, before tests run in parallel, and wait for its
    # wineserver to finish writing it: a test started while it still does may fail to start.
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait || true
    # Then one wineserver, and Wine's own services, for all the tests, stopped when they end: a
    # wineserver that exits between two tests, as an idle one does, can reset the next test's
    # connection as it starts. The services start here, away from any test's output, which
    # they would hold open as long as they run.
    wineserver --persistent </dev/null >/dev/null 2>&1
    trap 'wineserver --kill || true' EXIT
    wineboot </dev/null >/dev/null 2>&1 || true
    # A test whose program Wine failed to start, and only such a test, runs once more.
    ctest --preset "$preset" -j "$emulated_jobs" ||
        python3 scripts/rerun-wine-start-failures.py "build/$preset" --preset "$preset" -j "$emulated_jobs"
    wineserver --kill || true
    trap - EXIT
done
unset WINEPREFIX
