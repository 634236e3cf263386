// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests expect of the lesson, from tests/lesson.json: written out
// by hand from the lesson, the one copy that every suite reads (these, the
// bus tests and the browser tests), and never from the program's own tables.
#pragma once

#include "controls.h"
#include "test_files.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sommerfugl::testing {

using Json = nlohmann::json;

// Read once; a file that is not JSON stops the test with the place where reading failed.
inline const Json& lessonFacts()
{
    static const Json facts = [] {
        std::ifstream file(files::lessonFacts);
        if (!file)
            throw std::runtime_error(std::string("cannot read ") + files::lessonFacts);
        return Json::parse(file);
    }();
    return facts;
}

// A colour as the facts write it: 0x00BBGGRR in six hexadecimal digits.
inline Colour colourOf(const std::string& hex) { return static_cast<Colour>(std::stoul(hex, nullptr, 16)); }

// The colour of a label the lesson leaves unlit.
inline Colour neutralColour() { return colourOf(lessonFacts()["neutral"].get<std::string>()); }

inline Colour caseColour(const std::string& caseName)
{
    return colourOf(lessonFacts()["cases"][caseName].get<std::string>());
}

// The label of the lesson a name stands for.
inline Label labelNamed(const std::string& name)
{
    const layout::Control* control = layout::findControl(name);
    if (control == nullptr || !control->lesson)
        throw std::out_of_range("no label of the lesson is called " + name);
    return *control->lesson;
}

inline std::vector<std::string> names(const Json& list) { return list.get<std::vector<std::string>>(); }

// The zones, in the order the butterfly meets them.
inline const Json& factZones() { return lessonFacts()["zones"]; }

inline std::string farewellSentence() { return lessonFacts()["farewell"]["sentence"].get<std::string>(); }

// A zone's sentence as the message box shows it, and as it is said; zones count from 1.
inline std::string zoneSentence(int zone)
{
    return factZones().at(static_cast<std::size_t>(zone - 1))["sentence"].get<std::string>();
}
inline std::string zoneSpoken(int zone)
{
    return factZones().at(static_cast<std::size_t>(zone - 1))["spoken"].get<std::string>();
}

// A zone's case as the lesson gives it: the dative where something is, the
// accusative where it moves to; zones count from 1.
inline layout::Case zoneCase(int zone)
{
    const std::string name = factZones().at(static_cast<std::size_t>(zone - 1))["case"].get<std::string>();
    if (name == "Dativ")
        return layout::Case::Dat;
    if (name == "Akkusativ")
        return layout::Case::Akk;
    throw std::out_of_range("zone " + std::to_string(zone) + " has no case the lesson knows: " + name);
}

// The twelve articles, in the chart's order: rows nominative, accusative,
// dative; columns M, F, N, PL.
inline const Json& factArticles() { return lessonFacts()["articles"]; }

// An article that follows a two-way preposition in a sentence: the word,
// its case and gender, and the chart's cell that holds it.
struct GapArticle {
    std::string article, caseName, gender, cell;
};

// A zone's articles after its two-way prepositions, in the order they stand; zones count from 1.
inline std::vector<GapArticle> zoneGapArticles(int zone)
{
    std::vector<GapArticle> found;
    for (const Json& row : factZones().at(static_cast<std::size_t>(zone - 1))["gapArticles"]) {
        GapArticle gap{row["article"], row["case"], row["gender"], {}};
        for (const Json& cell : factArticles())
            if (cell["case"] == gap.caseName && cell["gender"] == gap.gender && cell["caption"] == gap.article)
                gap.cell = cell["name"];
        found.push_back(gap);
    }
    return found;
}

// A zone's sentence with each of those articles left out as a gap.
inline std::string zoneGapped(int zone)
{
    return factZones().at(static_cast<std::size_t>(zone - 1))["gapped"].get<std::string>();
}

} // namespace sommerfugl::testing
