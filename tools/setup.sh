#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running need,
# but only those that are missing.
set -euo pipefail

packages=(
    cmake g++ make                          # the build
    qt6-base-dev                            # the window
    libxcb1-dev                             # noticing that another program destroyed the window
    fonts-liberation                        # the chart's bold sans-serif
    libgtest-dev libgmock-dev               # the tests
    libbenchmark-dev                        # the benchmarks
    xvfb libx11-dev libxtst-dev             # the test that drives the real window on a virtual display
    desktop-file-utils appstream            # validating the menu entry and the description
    clang-format git                        # the check of the code's format
    dpkg-dev                                # the Debian package's library dependencies
    at-spi2-core dbus-daemon                # the desktop's accessibility bus, for the screen-reader test
    python3-pyatspi gir1.2-atspi-2.0 python3-gi  # that test's client of the bus
    xdotool                                 # giving the window focus under Xvfb when listening with Orca
    lintian man-db                          # checking the Debian package and the manual page
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
