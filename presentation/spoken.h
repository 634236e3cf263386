// SPDX-License-Identifier: GPL-3.0-or-later
// The words a screen reader says of the chart beyond its captions: the case
// of a lit label, the gender and case of each article, and the message box
// at rest. Plain text, so that every edition of the program speaks alike.
#pragma once

#include "colours.h"

#include <string>
#include <string_view>

namespace sommerfugl::spoken {

// The message box while it says nothing is named by what it is.
inline constexpr std::string_view messageAtRest = "Melding";

// The case a lesson colour stands for; empty for any other colour.
constexpr std::string_view caseWord(Colour colour)
{
    if (colour == clrAkkusativ)
        return "Akkusativ";
    if (colour == clrDativ)
        return "Dativ";
    return {};
}

// An article label is named after gender and case, gender letter first
// (M, F, N, P) and case letter second (N, A, D): lblMA is "den", the
// masculine accusative.
constexpr std::string_view genderWord(char letter)
{
    switch (letter) {
    case 'M': return "maskulin";
    case 'F': return "feminin";
    case 'N': return "neutrum";
    case 'P': return "Plural";
    default: return {};
    }
}

constexpr std::string_view caseWord(char letter)
{
    switch (letter) {
    case 'N': return "Nominativ";
    case 'A': return "Akkusativ";
    case 'D': return "Dativ";
    default: return {};
    }
}

// What an article label is called aloud, "der, maskulin, Nominativ" for
// lblMN with caption "der"; empty for a control that is not an article.
inline std::string articleName(std::string_view control, std::string_view caption)
{
    constexpr std::string_view prefix = "lbl";
    if (control.size() != prefix.size() + 2 || !control.starts_with(prefix))
        return {};
    const std::string_view gender = genderWord(control[3]);
    const std::string_view grammaticalCase = caseWord(control[4]);
    if (gender.empty() || grammaticalCase.empty())
        return {};
    std::string name(caption);
    name.append(", ").append(gender).append(", ").append(grammaticalCase);
    return name;
}

} // namespace sommerfugl::spoken
