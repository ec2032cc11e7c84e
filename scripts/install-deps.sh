#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that Vantelo needs to build, run and test.
# Quick when everything is already there: apt runs only for missing packages.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    # libraries
    qt6-base-dev qt6-svg-dev libmpv-dev libtinyxml-dev libcurl4-openssl-dev nlohmann-json3-dev libxcb1-dev libasound2-dev zlib1g-dev
    # tests (openssl makes the test server's certificates)
    libgtest-dev python3 xvfb xauth libgl1-mesa-dri ffmpeg xdotool python3-xlib openssl
    # a real desktop in the tests: a window manager, a session bus with a recording
    # screen saver, and Weston's headless compositor for the Wayland run; playerctl
    # drives the media-player interface as desktops do
    openbox dbus-daemon python3-dbus python3-gi weston playerctl
    # running on Wayland; Qt's own texts (context menus, standard buttons) in the pack's language
    qt6-wayland qt6-translations-l10n
    # the certificates HTTPS servers are checked against
    ca-certificates
    # the Debian package (cpack, dpkg-shlibdeps) and the checks of the desktop files and the package
    dpkg-dev file desktop-file-utils appstream lintian
    # the fuzz targets (libFuzzer comes with clang's runtime) and readable sanitizer stack traces
    clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
else
    sudo=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
