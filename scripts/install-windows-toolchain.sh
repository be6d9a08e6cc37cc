#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the Windows DLLs are built and tested with: the MinGW-w64 cross compilers for
# 32- and 64-bit Windows, 32- and 64-bit Wine, and llvm-dlltool, clang and lld-link for the
# MSVC import libraries and the MSVC-toolchain host. Idempotent: installs only what is missing.
set -euo pipefail
source "$(dirname "$0")/apt-packages.sh"

need i686-w64-mingw32-g++-posix g++-mingw-w64-i686 binutils-mingw-w64-i686
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
need wine wine
need llvm-dlltool llvm
need lld-link lld
need clang clang
need_package wine32 wine64

if install_needed "the Windows toolchain"; then
    echo "Windows toolchain installed"
else
    echo "Windows toolchain already installed"
fi
