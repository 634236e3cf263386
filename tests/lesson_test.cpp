// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson: the sentences, their case colours, the clear stretches and
// the farewell, as the butterfly flies.
#include "colours.h"
#include "controls.h"
#include "lesson_zones.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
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

struct ShownCase {
    int tick;
    const char* caption;
    Colour colour;
    std::set<Label> lit;
};

} // namespace

TEST(LessonZones, ShowAndClearAtTheirEdges)
{
    using enum Label;
    const std::vector<ShownCase> cases{
        {10, "", clrNeutral, {}},
        {11, "In( da)s Zimmer kommt ein Schmetterling.", clrAkkusativ, {lblIn, lblZimmer, lblN}},
        {117, "In( da)s Zimmer kommt ein Schmetterling.", clrAkkusativ, {lblIn, lblZimmer, lblN}},
        {118, "", clrNeutral, {}},
        {123, "", clrNeutral, {}},
        {124, "I(n de)m Zimmer steht ein Tisch.", clrDativ, {lblIn, lblZimmer, lblN}},
        {795, "Der Schmetterling fliegt an die Wand.", clrAkkusativ, {lblAn, lblWand, lblF}},
        {796, "", clrNeutral, {}}, // the turn
        {801, "", clrNeutral, {}}, // left 7910, still clearing
        {802,
         "An der Wand hinter dem Tisch hängen einige Bilder.",
         clrDativ,
         {lblAn, lblHinter, lblWand, lblTisch, lblM, lblF}},
        {952, "Der Schmetterling setzt sich auf den Tisch.", clrAkkusativ, {lblAuf, lblTisch, lblM}},
        {957, "", clrNeutral, {}}, // left 6350: the narrow clear after the landing
        {958, "", clrNeutral, {}}, // 6340
        {959,
         "Über dem Tisch hängt die Lampe an der Decke.",
         clrDativ,
         {lblÜber, lblAn, lblTisch, lblDecke, lblM, lblF}},
        {1515, "Der Schmetterling fliegt an( da)s Fenster.", clrAkkusativ, {lblAn, lblFenster, lblN}},
        {1516, "Auf Wiedersehen ...", clrNeutral, {}},
        {5000, "Auf Wiedersehen ...", clrNeutral, {}},
    };
    RecordedFlight f;
    f.flight.restart();
    int done = 0;
    for (const ShownCase& c : cases) {
        f.runTicks(c.tick - done);
        done = c.tick;
        EXPECT_EQ(f.window.caption(Label::lblMelding), c.caption) << "tick " << c.tick;
        EXPECT_EQ(f.window.backColour(Label::lblMelding), c.colour) << "tick " << c.tick;
        EXPECT_EQ(litLabels(f.window), c.lit) << "tick " << c.tick;
        for (Label label : c.lit)
            EXPECT_EQ(f.window.backColour(label), c.colour) << layout::labelName(label) << " at tick " << c.tick;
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
        if (caption.empty() || caption == farewell) {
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
    EXPECT_THAT(captions, ElementsAreArray(std::vector<std::string>{
                              "",
                              "In( da)s Zimmer kommt ein Schmetterling.",
                              "",
                              "I(n de)m Zimmer steht ein Tisch.",
                              "",
                              "Auf dem Tisch steht eine Vase.",
                              "",
                              "In der Vase sind schöne Blumen.",
                              "",
                              "A(n de)m Tisch steht ein Stuhl.",
                              "",
                              "Auf dem Stuhl sitzt niemand.",
                              "",
                              "Der Schmetterling fliegt an die Wand.",
                              "",
                              "An der Wand hinter dem Tisch hängen einige Bilder.",
                              "",
                              "Der Schmetterling setzt sich auf den Tisch.",
                              "",
                              "Über dem Tisch hängt die Lampe an der Decke.",
                              "",
                              "Zwischen den Bildern sieht man die Lampe.",
                              "",
                              "Neben der Vase liegt ein Buch.",
                              "",
                              "Auf dem Buch liegt ein Ball.",
                              "",
                              "Das Buch liegt also unter dem Ball.",
                              "",
                              "Der Schmetterling fliegt an( da)s Fenster.",
                              "Auf Wiedersehen ...",
                          }));
}
