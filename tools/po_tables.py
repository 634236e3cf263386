#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the catalogues (po/LINGUAS, po/<lang>.po) into the C++ header that
# both editions read: per language, each Bokmål source word with its
# translation, one row per line. Bokmål, the language the sources are
# written in, comes first. A message a catalogue lacks, or holds only as
# fuzzy, is left out, so that it shows in Bokmål; the translations test
# names it.
#   po_tables.py PO_DIR OUTPUT
import os
import re
import sys

import polib

SOURCE_LANGUAGE = 'nb'


def literal(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')
    return f'"{escaped}"'


def name(code):
    return re.sub(r'\W', '_', code)


def languages(po_dir):
    with open(os.path.join(po_dir, 'LINGUAS'), encoding='utf-8') as linguas:
        codes = [word for line in linguas for word in line.split('#', 1)[0].split()]
    if SOURCE_LANGUAGE not in codes:
        sys.exit(f'po_tables: po/LINGUAS must list {SOURCE_LANGUAGE}, the language of the sources')
    return [SOURCE_LANGUAGE] + [code for code in codes if code != SOURCE_LANGUAGE]


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: po_tables.py PO_DIR OUTPUT')
    po_dir, output = sys.argv[1:]
    lines = [
        '// Made by tools/po_tables.py from the catalogues in po/; edit those, not this.',
        '#pragma once',
        '',
        '#include <array>',
        '#include <cstddef>',
        '#include <string_view>',
        '',
        'namespace sommerfugl::translations {',
        '',
        'struct Message {',
        '    std::string_view source; // as the sources write it, in Bokmål',
        '    std::string_view text;',
        '};',
        '',
        'struct Catalogue {',
        '    std::string_view code; // the language code of po/LINGUAS',
        '    const Message* messages;',
        '    std::size_t count;',
        '};',
        '',
    ]
    codes = languages(po_dir)
    for code in codes:
        catalogue = polib.pofile(os.path.join(po_dir, f'{code}.po'))
        rows = [(entry.msgid, entry.msgstr) for entry in catalogue
                if entry.msgstr and not entry.fuzzy and not entry.obsolete]
        lines.append(f'inline constexpr std::array<Message, {len(rows)}> messages_{name(code)}{{{{')
        lines += [f'    {{{literal(source)}, {literal(text)}}},' for source, text in rows]
        lines += ['}};', '']
    lines.append(f'inline constexpr std::array<Catalogue, {len(codes)}> catalogues{{{{')
    lines += [f'    {{"{code}", messages_{name(code)}.data(), messages_{name(code)}.size()}},' for code in codes]
    lines += ['}};', '', '} // namespace sommerfugl::translations', '']
    text = '\n'.join(lines)
    # Written only when it changes, so that nothing rebuilds for nothing.
    try:
        with open(output, encoding='utf-8') as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output, 'w', encoding='utf-8') as out:
        out.write(text)


main()
