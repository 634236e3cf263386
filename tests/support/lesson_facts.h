// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests expect of the lesson, from tests/lesson.json: written out
// by hand from the lesson, the one copy that every suite reads (these, the
// bus tests and the browser tests), and never from the program's own tables.
#pragma once

#include "controls.h"
#include "json_reader.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sommerfugl::testing {

inline const json::Value& lessonFacts()
{
    static const json::Value facts = json::readFile(SOMMERFUGL_LESSON_FACTS);
    return facts;
}

// A colour as the facts write it: 0x00BBGGRR in six hexadecimal digits.
inline Colour colourOf(const std::string& hex) { return static_cast<Colour>(std::stoul(hex, nullptr, 16)); }

inline Colour caseColour(const std::string& caseName) { return colourOf(lessonFacts()["cases"][caseName].str()); }

// The label of the lesson a name stands for.
inline Label labelNamed(const std::string& name)
{
    const layout::Control* control = layout::findControl(name);
    if (control == nullptr || !control->lesson)
        throw std::out_of_range("no label of the lesson is called " + name);
    return *control->lesson;
}

inline std::vector<std::string> names(const json::Value& list)
{
    std::vector<std::string> out;
    for (const json::Value& item : list.items())
        out.push_back(item.str());
    return out;
}

// The zones, in the order the butterfly meets them.
inline const std::vector<json::Value>& factZones() { return lessonFacts()["zones"].items(); }

inline std::string farewellSentence() { return lessonFacts()["farewell"]["sentence"].str(); }

// A zone's sentence as the message box shows it, and as it is said; zones count from 1.
inline std::string zoneSentence(int zone)
{
    return factZones().at(static_cast<std::size_t>(zone - 1))["sentence"].str();
}
inline std::string zoneSpoken(int zone) { return factZones().at(static_cast<std::size_t>(zone - 1))["spoken"].str(); }

// The twelve articles, in the chart's order: rows nominative, accusative,
// dative; columns M, F, N, PL.
inline const std::vector<json::Value>& factArticles() { return lessonFacts()["articles"].items(); }

} // namespace sommerfugl::testing
