#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running the program need, and with
#   --web      also what building the browser edition needs,
#   --package  also what building the Debian package needs,
#   --tests    also what every test and benchmark needs (the other two sets included),
# but only those that are missing. With SETUP=0 in the environment it installs
# nothing and says what is missing instead.
set -euo pipefail

build=(
    cmake g++ make                          # the build
    ccache                                  # compiling again only what changed, in any build directory
    qt6-base-dev                            # the window
    qt6-speech-dev qt6-speech-speechd-plugin  # read aloud, through the desktop's speech service
    qt6-declarative-dev                     # the QML macros that the speech module's headers name
    speech-dispatcher-espeak-ng             # that service with its German voice
    libxcb1-dev                             # noticing that another program destroyed the window
    fonts-liberation                        # the chart's bold sans-serif
    gettext python3-polib                   # the catalogues of po/, made into the words' tables
    appstream                               # merging them into the AppStream description (its ITS rules)
)
web=(
    emscripten nodejs                       # the browser edition (make web) and its trace tool
    esbuild                                 # the page's own modules joined into one script, made small
)
package=(
    dpkg-dev debhelper                      # the Debian package, built by debhelper (make package)
    libgtest-dev libgmock-dev nlohmann-json3-dev  # the tests the package build runs
)
tests=(
    libgtest-dev libgmock-dev               # the tests
    nlohmann-json3-dev                      # the tests' reader of the lesson's facts (tests/lesson.json)
    libbenchmark-dev                        # the benchmarks
    libx11-dev libxtst-dev                  # the test that drives the real window on a virtual display
    xvfb                                    # a virtual display for the end-to-end tests
    desktop-file-utils appstream            # validating the menu entry and the description
    i18nspector                             # checking the catalogues of po/
    clang-format git                        # the check of the code's format
    at-spi2-core dbus-daemon                # the desktop's accessibility bus, for the screen-reader test
    python3-pyatspi gir1.2-atspi-2.0 python3-gi  # that test's client of the bus
    xdotool                                 # giving the window focus under Xvfb when listening with Orca
    chromium                                # the browser edition's tests, in Chromium,
    firefox-esr                             # in Firefox ESR
    webkit2gtk-driver                       # and in WebKitGTK (WebKitWebDriver and MiniBrowser)
    orca speech-dispatcher-espeak-ng        # the page heard by Orca in Chromium and Firefox
    lintian man-db                          # checking the Debian package and the manual page
    espeak-ng                               # how the German voice reads the spoken forms
    libao4                                  # Orca's and read aloud's speech going nowhere in the tests
)

packages=("${build[@]}")
case "${1:-}" in
    "") ;;
    --web) packages+=("${web[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --tests) packages+=("${web[@]}" "${package[@]}" "${tests[@]}") ;;
    *) echo "usage: setup.sh [--web | --package | --tests]" >&2; exit 2 ;;
esac

# One question to dpkg for the whole list: make test asks it several times.
declare -A installed=()
while read -r package status; do
    [[ "$status" == "install ok installed" ]] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done

# npm comes with some builds of nodejs; Debian's own nodejs needs its package.
if [[ "${1:-}" == --tests ]] && ! command -v npm >/dev/null \
    && ! dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed"; then
    missing+=(npm)
fi

if [[ "${SETUP:-1}" == 0 ]]; then
    if ((${#missing[@]} > 0)); then
        echo "setup: SETUP=0, so nothing is installed; missing: ${missing[*]}"
        echo "setup: the checks that need them are skipped; the same command without SETUP=0 installs them"
    fi
    if [[ "${1:-}" == --tests ]] && [[ ! -d "$(dirname "$0")/../node_modules" ]]; then
        echo "setup: SETUP=0, so the browser tests' drivers are not installed (npm ci)"
    fi
    exit 0
fi

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# For the tests: the browser tests' driver (puppeteer-core, pinned in
# package-lock.json), installed afresh only when the lock file has changed
# since the last time.
if [[ "${1:-}" != --tests ]]; then
    exit 0
fi
cd "$(dirname "$0")/.."
stamp=node_modules/.sommerfugl-package-lock.json
if ! cmp -s package-lock.json "$stamp"; then
    echo "setup: npm ci"
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json "$stamp"
fi
