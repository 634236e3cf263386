#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogues of po/: the template is the one the sources give today
# (make pot writes it), every catalogue of po/LINGUAS passes msgfmt --check
# and i18nspector with nothing to say, and translates every message of the
# template (a word left out would show in Bokmål in its standard).
#   translations_test.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

if ! sh "$src/tools/update_pot.sh" "$src" "$work/sommerfugl.pot"; then
    fail "the template could not be extracted from the sources"
elif ! diff -u "$src/po/sommerfugl.pot" "$work/sommerfugl.pot"; then
    fail "po/sommerfugl.pot is not the template the sources give: run make pot, then msgmerge each catalogue"
fi

languages=$(sed "s/#.*//" "$src/po/LINGUAS" | tr -s " \n" "  ")
[ -n "$languages" ] || fail "po/LINGUAS lists no language"
for language in $languages; do
    po="$src/po/$language.po"
    if [ ! -f "$po" ]; then
        fail "po/LINGUAS lists $language, but po/$language.po is missing"
        continue
    fi
    msgfmt --check -o /dev/null "$po" || fail "msgfmt --check finds faults in po/$language.po"
    # Every message of the template, translated and not fuzzy (msgcmp counts an
    # empty or fuzzy translation as missing), each one missing named.
    if ! msgcmp "$po" "$work/sommerfugl.pot" 2>/dev/null; then
        fail "po/$language.po lacks these messages of the template:"
        msgmerge --quiet --no-wrap "$po" "$work/sommerfugl.pot" | msgattrib --untranslated --no-wrap \
            | sed -n 's/^msgid "\(..*\)"$/    \1/p'
        msgmerge --quiet --no-wrap "$po" "$work/sommerfugl.pot" | msgattrib --only-fuzzy --no-wrap \
            | sed -n 's/^msgid "\(..*\)"$/    \1 (fuzzy)/p'
    fi
    # The project has no domain of its own: its address is a placeholder in
    # the reserved domain .invalid (as the Debian package's maintainer is),
    # which i18nspector rightly calls invalid. Those two reports of that one
    # address are expected; anything else it says fails.
    said=$(i18nspector "$po" | grep -v -F -e "invalid-report-msgid-bugs-to 'sommerfugl@sommerfugl.invalid'" \
        -e "invalid-last-translator 'The Sommerfugl translators <sommerfugl@sommerfugl.invalid>'")
    [ -z "$said" ] || fail "i18nspector on po/$language.po: $said"
done

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "translations: the template is current; every catalogue checks clean and is complete ($languages)"
