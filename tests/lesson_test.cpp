// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson: the sentences, their case colours, the clear stretches and
// the farewell, as the butterfly flies.
#include "colours.h"
#include "controls.h"
#include "lesson_zones.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

const LessonZone* zoneShowing(const std::string& caption)
{
    for (const LessonZone& zone : lessonZones)
        if (zone.sentence == caption)
            return &zone;
    return nullptr;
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

TEST(LessonZones, AWholeFlightTellsTheLessonInOrderWithNoStaleLight)
{
    RecordedFlight f;
    f.flight.restart();
    std::vector<std::string> captions{""};
    for (int tick = 1; tick <= 1700; ++tick) {
        f.flight.tick();
        const std::string& caption = f.window.caption(Label::lblMelding);
        if (caption != captions.back())
            captions.push_back(caption);

        // Whatever shows, the chart lights exactly the labels of that sentence, in its colour.
        const std::set<Label> lit = litLabels(f.window);
        const Colour message = f.window.backColour(Label::lblMelding);
        if (const LessonZone* zone = zoneShowing(caption)) {
            ASSERT_EQ(lit, std::set<Label>(zone->lit.begin(), zone->lit.end())) << "tick " << tick;
            ASSERT_EQ(message, zone->colour) << "tick " << tick;
            for (Label label : lit)
                ASSERT_EQ(f.window.backColour(label), zone->colour) << "tick " << tick;
        } else {
            ASSERT_TRUE(lit.empty()) << "tick " << tick << " caption \"" << caption << "\"";
            ASSERT_EQ(message, clrNeutral) << "tick " << tick;
        }
        ASSERT_EQ(f.window.backColour(Label::lblVor), clrNeutral);
    }

    std::vector<std::string> expected{""};
    for (const LessonZone& zone : lessonZones) {
        if (expected.back() != "")
            expected.push_back("");
        expected.emplace_back(zone.sentence);
    }
    expected.back() = "Der Schmetterling fliegt an( da)s Fenster.";
    expected.emplace_back("Auf Wiedersehen ...");
    EXPECT_THAT(captions, ElementsAreArray(expected));
}
