#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the Windows DLLs are built and tested with: the MinGW-w64 cross compilers for
# 32- and 64-bit Windows, 32- and 64-bit Wine, and llvm-dlltool, clang and lld-link for the
# MSVC import libraries and the MSVC-toolchain host. Idempotent: installs only what is missing.
set -euo pipefail

packages=()
need() {  # need COMMAND PACKAGE...: the packages, when COMMAND is not there
    command -v "$1" >/dev/null 2>&1 || packages+=("${@:2}")
}
need i686-w64-mingw32-g++-posix g++-mingw-w64-i686 binutils-mingw-w64-i686
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
need wine wine
need llvm-dlltool llvm
need lld-link lld
need clang clang
for package in wine32 wine64; do
    dpkg -s "$package" >/dev/null 2>&1 || packages+=("$package")
done

if [ ${#packages[@]} -eq 0 ]; then
    echo "Windows toolchain already installed"
    exit 0
fi

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "installing the Windows toolchain: ${packages[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${packages[@]}"
echo "Windows toolchain installed"
