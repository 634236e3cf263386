#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a check whose tool may be missing: skipped (77) with the reason where
# it is, so that a machine without the tool says what it did not check.
# Usage: needs.sh TOOL DEBIAN-PACKAGE COMMAND [ARG...]
tool=$1
package=$2
shift 2
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian's $package; tools/setup.sh --tests installs it)"
    exit 77
fi
exec "$@"
