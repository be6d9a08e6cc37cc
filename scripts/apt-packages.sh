# SPDX-License-Identifier: MIT
# Sourced by the installer scripts: collect the Debian packages that are missing, then install
# them with apt-get (with sudo when not root), saying what is installed.
#   need COMMAND PACKAGE...   the packages, when COMMAND is not on the PATH
#   need_package PACKAGE...   each package that dpkg does not have
#   install_needed WHAT       installs what was collected; returns 1 when nothing was missing
packages=()

need() {
    command -v "$1" >/dev/null 2>&1 || packages+=("${@:2}")
}

need_package() {
    local package
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || packages+=("$package")
    done
}

install_needed() {
    [ ${#packages[@]} -gt 0 ] || return 1
    local sudo=
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "installing $1: ${packages[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [[ " ${packages[*]} " == *":i386 "* || " ${packages[*]} " == *" wine32 "* ]]; then
        $sudo dpkg --add-architecture i386
    fi
    if [[ " ${packages[*]} " == *":arm64 "* ]]; then
        $sudo dpkg --add-architecture arm64
    fi
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${packages[@]}"
}
