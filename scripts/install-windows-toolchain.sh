#!/usr/bin/env bash
# Installs the MinGW-w64 cross compiler and 32-bit Wine used to build and test the Windows DLL.
# Idempotent: does nothing when both are already present.
set -euo pipefail

have_all() {
    command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 &&
        command -v i686-w64-mingw32-objdump >/dev/null 2>&1 &&
        command -v wine >/dev/null 2>&1 &&
        dpkg -s wine32 >/dev/null 2>&1
}

if have_all; then
    echo "Windows toolchain already installed"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
    g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32
echo "Windows toolchain installed"
