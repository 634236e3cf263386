// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson: the sentences, their case colours, the clear stretches and
// the farewell, as the butterfly flies.
#include "colours.h"
#include "controls.h"
#include "lesson_facts.h"
#include "lesson_zones.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;
using ::testing::ElementsAreArray;

namespace {

std::set<Label> litLabels(const RecordingSurface& window)
{
    std::set<Label> lit;
    for (Label label : highlightSet)
        if (window.backColour(label) != clrNeutral)
            lit.insert(label);
    return lit;
}

// What the window shows when a zone of the lesson has just acted: its
// sentence in its case's colour, and its labels lit in that colour.
struct Shown {
    std::string caption;
    Colour colour;
    std::set<Label> lit;
};

Shown zoneShown(int zone)
{
    const auto& facts = factZones().at(static_cast<std::size_t>(zone - 1));
    Shown shown{facts["sentence"].get<std::string>(), caseColour(facts["case"].get<std::string>()), {}};
    for (const std::string& name : names(facts["lit"]))
        shown.lit.insert(labelNamed(name));
    return shown;
}

const Shown nothingShown{"", clrNeutral, {}};

} // namespace

// Each row of the program's table says what the lesson says of its zone:
// where it shows and clears, the sentence, its case and the labels it
// lights, in their order.
TEST(LessonZones, EachZoneIsTheLessonsOwn)
{
    const auto& zones = factZones();
    ASSERT_EQ(lessonZones.size(), zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const auto& facts = zones[i];
        const LessonZone& zone = lessonZones[i];
        SCOPED_TRACE("zone " + std::to_string(i + 1) + ": " + facts["sentence"].get<std::string>());
        EXPECT_EQ(zone.sentence, facts["sentence"].get<std::string>());
        EXPECT_EQ(zone.colour, caseColour(facts["case"].get<std::string>()));
        std::vector<std::string> lit;
        for (Label label : zone.lit)
            lit.emplace_back(layout::labelName(label));
        EXPECT_EQ(lit, names(facts["lit"]));
        const auto& show = facts["show"];
        EXPECT_EQ(zone.showRetning, show[0].get<std::string>());
        EXPECT_EQ(std::pair(zone.showLo, zone.showHi), std::pair(show[1].get<int>(), show[2].get<int>()));
        if (facts["clear"].is_null()) {
            // The last zone is never cleared: the farewell takes its place.
            const auto& farewellFacts = lessonFacts()["farewell"];
            EXPECT_EQ(zone.clearCaption, farewellSentence());
            EXPECT_EQ(zone.clearRetning, farewellFacts["from"][0].get<std::string>());
            EXPECT_EQ(zone.clearTo, farewellFacts["from"][1].get<int>());
            EXPECT_EQ(lit, names(farewellFacts["cleared"]));
        } else {
            const auto& clear = facts["clear"];
            EXPECT_EQ(zone.clearCaption, "");
            EXPECT_EQ(zone.clearRetning, clear[0].get<std::string>());
            EXPECT_EQ(std::pair(zone.clearFrom, zone.clearTo), std::pair(clear[1].get<int>(), clear[2].get<int>()));
        }
    }
    std::vector<std::string> highlighted;
    for (Label label : highlightSet)
        highlighted.emplace_back(layout::labelName(label));
    EXPECT_EQ(highlighted, names(lessonFacts()["highlightSet"])) << "the labels a restart resets, in order";
}

TEST(LessonZones, ShowAndClearAtTheirEdges)
{
    const Shown farewellShown{farewellSentence(), clrNeutral, {}};
    // clang-format off
    const std::vector<std::pair<int, Shown>> cases{
        {10, nothingShown},
        {11, zoneShown(1)},
        {117, zoneShown(1)},
        {118, nothingShown},
        {123, nothingShown},
        {124, zoneShown(2)},
        {795, zoneShown(7)},
        {796, nothingShown}, // the turn
        {801, nothingShown}, // left 7910, still clearing
        {802, zoneShown(8)},
        {952, zoneShown(9)},
        {957, nothingShown}, // left 6350: the narrow clear after the landing
        {958, nothingShown}, // 6340
        {959, zoneShown(10)},
        {1515, zoneShown(15)},
        {1516, farewellShown},
        {5000, farewellShown},
    };
    // clang-format on
    RecordedFlight f;
    f.flight.restart();
    int done = 0;
    for (const auto& [tick, shown] : cases) {
        f.runTicks(tick - done);
        done = tick;
        EXPECT_EQ(f.window.caption(Label::lblMelding), shown.caption) << "tick " << tick;
        EXPECT_EQ(f.window.backColour(Label::lblMelding), shown.colour) << "tick " << tick;
        EXPECT_EQ(litLabels(f.window), shown.lit) << "tick " << tick;
        for (Label label : shown.lit)
            EXPECT_EQ(f.window.backColour(label), shown.colour) << layout::labelName(label) << " at tick " << tick;
    }
    f.flight.restart();
    EXPECT_EQ(f.window.caption(Label::lblMelding), "") << "Start empties the farewell at once";
}

namespace {

// The chart as a learner reads it, from the window's own table: the column
// (gender) a noun stands in, and the article of a gender in a case.
std::string lowered(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "Ü") { // the one capital outside ASCII on the chart
            out += "ü";
            ++i;
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        }
    }
    return out;
}

// Words as they stand between spaces, so that "an" is not found in "Wand".
std::string asWord(std::string_view words)
{
    std::string out(1, ' ');
    out.append(words).push_back(' ');
    return out;
}

// "I(n de)m Zimmer" is "In dem Zimmer" written as it is spoken ("Im Zimmer").
std::string spelledOut(std::string_view sentence)
{
    std::string out;
    for (char c : sentence)
        if (c != '(' && c != ')' && c != '.')
            out += c;
    return asWord(lowered(out));
}

std::string articlePhrase(const layout::Control& noun, layout::Fill caseRow)
{
    for (const layout::Control& article : layout::controls) {
        if (article.kind != layout::Kind::Article || article.left != noun.left || article.fill != caseRow)
            continue;
        // "den -n": the article, and an ending on the noun.
        const std::string_view cell = article.caption;
        const std::size_t dash = cell.find(" -");
        const std::string_view word = cell.substr(0, dash);
        const std::string_view ending = dash == std::string_view::npos ? "" : cell.substr(dash + 2);
        return lowered(word) + " " + lowered(noun.caption) + std::string(ending);
    }
    return "(no article)";
}

// What a learner would find wrong in a sentence and the chart lit beside it.
std::vector<std::string> grammarFaults(const std::string& sentence, Colour colour, const std::set<Label>& lit)
{
    std::vector<std::string> faults;
    const auto fault = [&](std::string what) { faults.push_back(std::move(what)); };
    if (colour != clrDativ && colour != clrAkkusativ)
        fault("the colour is neither case's");
    const layout::Fill caseRow = colour == clrDativ ? layout::Fill::Dativ : layout::Fill::Akkusativ;
    const std::string words = spelledOut(sentence);

    std::set<int> nounColumns;
    std::set<int> genderColumns;
    int prepositions = 0;
    for (Label label : lit) {
        const layout::Control& control = layout::controlOf(label);
        const std::string name(control.name);
        switch (control.kind) {
        case layout::Kind::Preposition:
            ++prepositions;
            if (words.find(asWord(lowered(control.caption))) == std::string::npos)
                fault(name + " is lit but its preposition is not in the sentence");
            break;
        case layout::Kind::Noun:
            nounColumns.insert(control.left);
            if (words.find(asWord(articlePhrase(control, caseRow))) == std::string::npos)
                fault(name + " is lit but the sentence lacks \"" + articlePhrase(control, caseRow) + "\"");
            break;
        case layout::Kind::GenderHeading: genderColumns.insert(control.left); break;
        default: fault(name + " should never light up");
        }
    }
    if (prepositions == 0)
        fault("no preposition is lit");
    if (nounColumns.empty())
        fault("no noun is lit");
    if (genderColumns != nounColumns)
        fault("the lit gender columns are not those of the lit nouns");
    return faults;
}

} // namespace

TEST(LessonZones, AWholeFlightTellsTheLessonInOrderWithGrammarThatAgreesWithTheChart)
{
    RecordedFlight f;
    f.flight.restart();
    std::vector<std::string> captions{""};
    for (int tick = 1; tick <= 1700; ++tick) {
        f.flight.tick();
        const std::string& caption = f.window.caption(Label::lblMelding);
        if (caption != captions.back())
            captions.push_back(caption);

        const std::set<Label> lit = litLabels(f.window);
        const Colour message = f.window.backColour(Label::lblMelding);
        if (caption.empty() || caption == farewellSentence()) {
            // Between sentences and after the last, nothing stays lit.
            ASSERT_TRUE(lit.empty()) << "tick " << tick << " caption \"" << caption << "\"";
            ASSERT_EQ(message, clrNeutral) << "tick " << tick;
            continue;
        }
        // The preposition and the noun that light are in the sentence, with
        // the article the chart gives their gender in the case of the colour.
        const std::vector<std::string> faults = grammarFaults(caption, message, lit);
        ASSERT_THAT(faults, ::testing::IsEmpty()) << "tick " << tick << ": \"" << caption << "\"";
        for (Label label : lit)
            ASSERT_EQ(f.window.backColour(label), message) << layout::labelName(label) << " at tick " << tick;
    }

    // The whole lesson, once, in the order the butterfly tells it.
    std::vector<std::string> told{""};
    for (const auto& zone : factZones())
        told.insert(told.end(), {zone["sentence"].get<std::string>(), ""});
    told.back() = farewellSentence(); // the last sentence is never cleared: the farewell follows it
    EXPECT_THAT(captions, ElementsAreArray(told));
}
