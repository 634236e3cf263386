#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the files given, in the order given, into a zip whose bytes are the
# same on every build: each file deflated, dated 1 January 2026 at midnight,
# a plain file readable by all. Python's own zipfile writes the format.
#   scorm_zip.py OUTPUT NAME=FILE [NAME=FILE ...]
import sys
import zipfile


def main(output, entries):
    with zipfile.ZipFile(output, "w") as archive:
        for entry in entries:
            name, _, path = entry.partition("=")
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = 0o100644 << 16
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) < 3 or any("=" not in entry for entry in sys.argv[2:]):
        sys.exit("usage: scorm_zip.py OUTPUT NAME=FILE [NAME=FILE ...]")
    main(sys.argv[1], sys.argv[2:])
