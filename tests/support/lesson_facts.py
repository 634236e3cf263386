# SPDX-License-Identifier: GPL-3.0-or-later
"""What the tests expect of the lesson, from tests/lesson.json: written out
by hand from the lesson, the one copy that every suite reads."""

import json
import os
import re

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lesson.json"), encoding="utf-8") as facts:
    LESSON = json.load(facts)

ZONES = LESSON["zones"]
CASES = tuple(LESSON["cases"])

# Every label of the chart that has a caption of the lesson's, by name.
_CAPTIONS = {item["name"]: item["caption"]
             for group in ("prepositions", "genders", "nouns", "articles") for item in LESSON[group]}


def caption(name):
    return _CAPTIONS[name]


def recognisable(zone):
    """Enough of a sentence that opens with a short form ("In( da)s Zimmer
    ...") to know it in either form, shown or spoken: all but that word."""
    rest = re.sub(r"^[^\s(]*(\([^)]*\))?\S*\s+", "", zone["sentence"])
    assert rest in zone["spoken"], "%r is not heard in %r" % (rest, zone["spoken"])
    return rest


ARTICLES_HEARD = [article["heard"] for article in LESSON["articles"]]
