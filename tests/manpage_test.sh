#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page formats without a single warning from man and groff, the way
# Debian's checker runs it, and every section a reader looks for is there.
set -eu
page=$1
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "man --warnings on $page:"; echo "$warnings"
    exit 1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS BUTTONS ENVIRONMENT "EXIT STATUS"; do
    echo "$text" | grep -q -x "$heading" || { echo "no $heading section in $page"; exit 1; }
done
echo "manual page ok"
