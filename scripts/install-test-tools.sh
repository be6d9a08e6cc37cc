#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the native tests use beyond a C++ toolchain, CMake and GoogleTest: mandoc for
# the man pages, Mono and nuget for C#, Free Pascal for the Pascal one, pkg-config, dpkg-dev,
# debhelper and lintian for the Debian packages, diffoscope to show where two release builds
# differ, Python with venv, pytest, NumPy and mypy for the Python package, glibc's locale sources,
# and for the WebAssembly module wasm-ld, wasi-libc, libc++, Node with npm and Chromium for the
# explorer page's browser test, MPFR, the reference the pow is checked against, and the colour
# tools that read the tool's LUTs and profiles back (OpenColorIO, Little CMS, ArgyllCMS), and
# the 64-bit Arm cross compiler with qemu-user, which runs its tests, and Sollya and Gappa,
# which prove error bounds (proofs/).
# Idempotent: installs only what is missing.
set -euo pipefail
source "$(dirname "$0")/apt-packages.sh"

need ninja ninja-build
need mandoc mandoc
need mcs mono-mcs
need mono mono-runtime
need nuget nuget
need fpc fp-compiler
need pkg-config pkg-config
need dpkg-shlibdeps dpkg-dev
need python3 python3
need localedef locales
need readelf binutils
need wasm-ld lld
need_package wasi-libc libc++-14-dev-wasm32 libclang-rt-14-dev-wasm32
need_package libmpfr-dev
need_package python3-pytest python3-venv python3-numpy python3-mypy
need node nodejs
need npm npm
need chromium chromium
need lintian lintian
need debootstrap debootstrap  # the older Debian the release files are tried on
need dh debhelper
need_package dh-python pybuild-plugin-pyproject python3-all  # python3-tevorlin
need diffoscope diffoscope-minimal
need ociochecklut opencolorio-tools
need iccdump argyll
need_package liblcms2-dev
need transicc liblcms2-utils
need xvfb-run xvfb xauth
need aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
need qemu-aarch64 qemu-user
# The arm64 C and C++ libraries, which dpkg-shlibdeps reads for the cross-built .debs.
need_package libc6:arm64 libstdc++6:arm64 libgcc-s1:arm64
need sollya sollya
need gappa gappa
[ -d /usr/share/i18n/locales ] || packages+=(locales)

install_needed "what the tests use" || true
