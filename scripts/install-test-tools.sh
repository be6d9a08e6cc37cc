#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the native tests use beyond a C++ toolchain, CMake and GoogleTest: mandoc for
# the man pages, Mono for the C# host, pkg-config, dpkg-dev for the Debian packages, Python,
# and glibc's locale sources. Idempotent: installs only what is missing.
set -euo pipefail

packages=()
need() {  # need COMMAND PACKAGE...: the packages, when COMMAND is not there
    command -v "$1" >/dev/null 2>&1 || packages+=("${@:2}")
}
need ninja ninja-build
need mandoc mandoc
need mcs mono-mcs
need mono mono-runtime
need pkg-config pkg-config
need dpkg-shlibdeps dpkg-dev
need python3 python3
need localedef locales
need readelf binutils
[ -d /usr/share/i18n/locales ] || packages+=(locales)

if [ ${#packages[@]} -eq 0 ]; then
    exit 0
fi

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "installing what the tests use: ${packages[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${packages[@]}"
