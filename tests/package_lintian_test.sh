#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with debhelper from a copy of the source tree (as
# it stands, committed or not), and has lintian, Debian's own checker, look at
# it: any error or warning fails. The package build's own tests are left to
# make test (DEB_BUILD_OPTIONS=nocheck). Skipped (77), with the reason,
# where debhelper or lintian is missing.
# Usage: package_lintian_test.sh SOURCE-DIR WORK-DIR
set -eu
source=$1
work=$2
missing=""
for command in dpkg-buildpackage dh lintian; do
    command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
done
if [ -n "$missing" ]; then
    echo "skipped: missing:$missing (Debian's dpkg-dev, debhelper and lintian; tools/setup.sh --tests installs them)"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work/sommerfugl"
# The files git knows, as they are in the work tree; no build directory.
(cd "$source" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$work/sommerfugl"
if ! (cd "$work/sommerfugl" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
        dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1); then
    tail -n 60 "$work/build.log"
    echo "dpkg-buildpackage failed (the whole log: $work/build.log)"
    exit 1
fi
set -- "$work"/sommerfugl_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "dpkg-buildpackage made no single sommerfugl_*.deb in $work:"; ls -l "$work"
    exit 1
fi
dpkg-deb --info "$1"
dpkg-deb --contents "$1"
# Informational tags are shown with their explanations; only errors and warnings fail.
status=0
report=$(lintian --display-info --info --fail-on error,warning "$work"/sommerfugl_*.changes 2>&1) || status=$?
echo "lintian $(lintian --print-version):"
echo "$report"
if [ "$status" -ne 0 ] || echo "$report" | grep -q -E '^[EW]: '; then
    echo "lintian found errors or warnings (exit status $status)"
    exit 1
fi
echo "lintian: no error, no warning"
