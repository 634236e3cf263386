#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a packager does from a tarball of the source
# (git archive, a release: the files without .git), with the tree as it
# stands, committed or not: make package in that copy, which builds it with
# debhelper from a copy of its own. Then lintian, Debian's own checker, looks
# at it: any error or warning fails. The package build's own tests are left
# to make test (DEB_BUILD_OPTIONS=nocheck). Skipped (77), with the reason,
# where debhelper or lintian is missing.
# Usage: package_lintian_test.sh SOURCE-DIR WORK-DIR
set -eu
source=$1
work=$2
missing=""
for command in make dpkg-buildpackage dh lintian; do
    command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
done
if [ -n "$missing" ]; then
    echo "skipped: missing:$missing (Debian's dpkg-dev, debhelper and lintian; tools/setup.sh --tests installs them)"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work/tarball"
# The files a tarball of the tree holds (in a clone, those git knows; the
# copy has no .git), as they are in the work tree; no build directory.
bash "$source/tools/source_files.sh" "$source" >"$work/files"
(cd "$source" && tar --null --no-recursion -T "$work/files" -cf -) | tar -xf - -C "$work/tarball"
[ -f "$work/tarball/debian/changelog" ] || { echo "the copy of the source has no debian/changelog"; exit 1; }
# make package in that tree, as a packager types it; not inside this test's
# own make, whose job server it cannot share.
unset MAKEFLAGS MFLAGS MAKELEVEL
if ! make -C "$work/tarball" package SETUP=0 DEB_BUILD_OPTIONS=nocheck PACKAGE_DIR="$work/package" \
        BUILD_DIR="$work/built" >"$work/make.log" 2>&1; then
    cat "$work/make.log"
    echo "make package failed in a tree without .git (dpkg-buildpackage's whole log, if it ran: $work/package/build.log)"
    exit 1
fi
work=$work/package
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
