#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linux release files in dist/ on an older system: a Debian 11 (bullseye, glibc 2.31) root
# made by debootstrap, kept in build/debian-roots/ for the next run, and in it, by chroot: a C
# host built there against the tarball's header and library prints the typical table (as the
# tarball's tool prints it), the tarball's tevorlin-curve --check passes, the wheel installs
# offline into bullseye's Python 3.9 and its tests' reference sweep holds, and the same host
# runs on the library of libtevorlin0's .deb. Where the Debian archive cannot be reached the
# check is skipped, unless TEVORLIN_REQUIRE_ALL_TESTS=ON (as in CI).
#   tests/release/check_on_bullseye.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root_dir=$PWD
version=$(python3 scripts/release-gate.py --version .)
mirror=${TEVORLIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# What the checks use, and no more: the compiler and C library headers, and Python's venv with
# pytest (the wheel's tests).
include=gcc,libc6-dev,python3-venv,python3-pytest
system=$root_dir/build/debian-roots/bullseye
made_by="debootstrap --variant=minbase --include=$include bullseye"  # from any mirror

fail() { echo "FAILED: $*" >&2; exit 1; }

if [ "$(cat "$system/.made-by" 2>/dev/null)" != "$made_by" ]; then
    if ! python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=20)' \
        "$mirror/dists/bullseye/Release" 2>/dev/null; then
        message="the Debian 11 root cannot be made: $mirror/dists/bullseye/ cannot be reached"
        [ "${TEVORLIN_REQUIRE_ALL_TESTS:-OFF}" != ON ] || fail "$message"
        echo "SKIPPED: $message"
        exit 0
    fi
    command -v debootstrap >/dev/null || fail "debootstrap is missing: scripts/install-test-tools.sh installs it"
    echo "making the Debian 11 root in $system (once: it is kept for the next run)"
    rm -rf "$system" "$system.new"
    mkdir -p "$(dirname "$system")"
    started=$SECONDS
    debootstrap --variant=minbase "--include=$include" bullseye "$system.new" "$mirror" \
        > "$system.log" 2>&1 || { tail -n 20 "$system.log" >&2; fail "debootstrap failed"; }
    rm -rf "$system.new/var/cache/apt/archives/"*.deb
    echo "$made_by" > "$system.new/.made-by"
    mv "$system.new" "$system"
    echo "made in $((SECONDS - started)) s"
fi

# The release files, unpacked inside the root.
work=$system/tevorlin-check
rm -rf "$work"
mkdir -p "$work/source/tests/golden" "$work/source/tests/tool" "$work/source/python/tests" "$work/deb"
tar -xzf "dist/tevorlin-$version-Linux-x86_64.tar.gz" -C "$work"
mv "$work/tevorlin-$version-Linux-x86_64" "$work/tarball"
dpkg-deb -x "dist/libtevorlin0_${version}_amd64.deb" "$work/deb"
oldest_glibc=$(cat support/oldest_glibc.txt)
wheels=(dist/tevorlin-"$version"-py3-none-manylinux_"${oldest_glibc/./_}"_x86_64*.whl)
cp "${wheels[0]}" "$work/"
cp tests/release/typical_table_host.c "$work/"
# The wheel's tests with what they read of the checkout.
cp python/tests/test_tevorlin.py "$work/source/python/tests/"
cp -r support "$work/source/"
cp tests/golden/sweep_digests.txt "$work/source/tests/golden/"
cp tests/tool/option_cases.json "$work/source/tests/tool/"

in_bullseye() {
    chroot "$system" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LC_ALL=C \
        PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONDONTWRITEBYTECODE=1 /bin/sh -euc "cd /tevorlin-check; $1"
}

echo "=== on $(in_bullseye 'ldd --version | head -n 1')"
in_bullseye 'gcc -std=c99 -Wall -Wextra -pedantic -Werror typical_table_host.c -Itarball/include \
             -Ltarball/lib -ltevorlin -o host' || fail "the C host does not build on Debian 11"
in_bullseye 'LD_LIBRARY_PATH=tarball/lib ./host > host.txt && tarball/bin/tevorlin-curve > tool.txt' ||
    fail "the C host or the tarball's tool does not run on Debian 11"
cmp -s "$work/host.txt" "$work/tool.txt" || fail "the C host's table is not the tool's"
[ "$(tail -n 1 "$work/host.txt")" = "255 4060" ] || fail "the C host's table does not end 255 4060"
echo "the C host prints the typical table through the tarball's library"
in_bullseye 'tarball/bin/tevorlin-curve --check' || fail "the tarball's tool --check fails on Debian 11"
in_bullseye 'python3 -m venv --system-site-packages venv &&
             venv/bin/python -m pip install --quiet --no-index --no-deps tevorlin-*.whl &&
             venv/bin/python -m pytest -q -p no:cacheprovider source/python/tests/test_tevorlin.py \
                 -k reference_sweep' || fail "the wheel fails its reference sweep on Debian 11's Python"
multiarch=usr/lib/x86_64-linux-gnu
in_bullseye "export LD_LIBRARY_PATH=deb/$multiarch; ./host > deb.txt; ldd ./host | grep -q ' => deb/$multiarch/'" ||
    fail "the C host does not run on the .deb's library on Debian 11"
cmp -s "$work/deb.txt" "$work/tool.txt" || fail "the C host's table through the .deb's library is not the tool's"
echo "the C host prints the typical table through libtevorlin0's library"
echo "on Debian 11: all checks passed"
