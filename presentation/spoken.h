// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the chart beyond its captions: the case of
// a lit label and the gender and case of each article, made from the words
// and the table of controls, so that every edition of the program speaks alike.
#pragma once

#include "colours.h"
#include "controls.h"
#include "translation.h"
#include "words.h"

#include <string>
#include <string_view>

namespace sommerfugl::spoken {

// The case a lesson colour stands for; empty for any other colour.
constexpr std::string_view caseWord(Colour colour)
{
    if (colour == clrAkkusativ)
        return words::caseWord(layout::Case::Akk);
    if (colour == clrDativ)
        return words::caseWord(layout::Case::Dat);
    return {};
}

// What an article is called aloud, "der, maskulin, Nominativ" for the
// masculine nominative (the German article, the gender and case in the
// learner's standard); empty for a control that is not an article.
inline std::string articleName(const layout::Control& control, words::Language language = words::bokmaal)
{
    if (control.kind != layout::Kind::Article)
        return {};
    std::string name(control.caption);
    name.append(", ").append(words::translated(words::genderWord(control.gender), language));
    name.append(", ").append(words::translated(words::caseWord(control.grammaticalCase), language));
    return name;
}

} // namespace sommerfugl::spoken
