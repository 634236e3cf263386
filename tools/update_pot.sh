#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the template of the translations (po/sommerfugl.pot) from the
# sources: every string of presentation/words.h, the Norwegian captions of
# the table of controls (marked with norwegian()), and what the desktop
# entry and the AppStream description show. Locations name the file alone,
# so that a line moved in a source leaves the template as it is.
#   update_pot.sh SOURCE_DIR OUTPUT
set -eu
src=$(cd "$1" && pwd)
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# words.h holds words only, apart from the names of the numbers in the score line, the sentence's place and
# the line of a learner's return, and the address of a sentence (#setning-8), which is the same in every language.
cat > "$work/not-words.pot" <<'POT'
msgid "{right}"
msgstr ""

msgid "{total}"
msgstr ""

msgid "{sentence}"
msgstr ""

msgid "{number}"
msgstr ""

msgid "setning-"
msgstr ""
POT

extract() {
    xgettext --package-name=sommerfugl --package-version=1.0.0 --copyright-holder="The Sommerfugl team" \
        --msgid-bugs-address=sommerfugl@sommerfugl.invalid --from-code=UTF-8 --add-location=file \
        --sort-by-file "$@"
}

cd "$src"
extract --language=C++ --extract-all --add-comments=TRANSLATORS: --exclude-file="$work/not-words.pot" \
    -o "$work/words.pot" presentation/words.h
extract --language=C++ --keyword= --keyword=norwegian -o "$work/captions.pot" presentation/controls.h
extract -o "$work/desktop.pot" app/desktop/no.sommerfugl.Sommerfugl.desktop.in \
    app/desktop/no.sommerfugl.Sommerfugl.metainfo.xml.in
# The creation date would make every run differ from the one before.
msgcat --use-first --add-location=file "$work/words.pot" "$work/captions.pot" "$work/desktop.pot" \
    | sed -e '/^"POT-Creation-Date: /d' \
        -e '1s/.*/# The words of Sommerfugl, a teaching animation of the German two-way prepositions./' \
        > "$work/sommerfugl.pot"
mv "$work/sommerfugl.pot" "$out"
