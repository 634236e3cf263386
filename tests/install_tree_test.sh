#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix and checks what lands where.
set -eu
build=$1
root=$2
rm -rf "$root"
cmake --install "$build" --prefix "$root" >/dev/null
expected="bin/sommerfugl
share/applications/no.sommerfugl.Sommerfugl.desktop
share/icons/hicolor/256x256/apps/no.sommerfugl.Sommerfugl.png
share/icons/hicolor/48x48/apps/no.sommerfugl.Sommerfugl.png
share/man/man1/sommerfugl.1
share/metainfo/no.sommerfugl.Sommerfugl.metainfo.xml"
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
    echo "installed tree differs; expected:"; echo "$expected"; echo "got:"; echo "$actual"
    exit 1
fi
[ -x "$root/bin/sommerfugl" ] || { echo "bin/sommerfugl is not executable"; exit 1; }
desktop-file-validate "$root/share/applications/no.sommerfugl.Sommerfugl.desktop"
echo "install tree ok"
