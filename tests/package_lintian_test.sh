#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from this build tree and has lintian, Debian's own
# checker, look at it: any error or warning fails. Skipped (77) without lintian.
set -eu
cpack=$1
build=$2
out=$3
if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is not installed (tools/setup.sh installs it): skipped"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
set -- "$out"/sommerfugl_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "cpack made no single sommerfugl_*.deb in $out:"; ls -l "$out"
    exit 1
fi
deb=$1
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
# Informational tags are shown with their explanations; only errors and warnings fail.
status=0
report=$(lintian --display-info --info --fail-on error,warning "$deb" 2>&1) || status=$?
echo "lintian $(lintian --print-version) on $(basename "$deb"):"
echo "$report"
if [ "$status" -ne 0 ] || echo "$report" | grep -q -E '^[EW]: '; then
    echo "lintian found errors or warnings (exit status $status)"
    exit 1
fi
echo "lintian: no error, no warning"
