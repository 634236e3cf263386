// SPDX-License-Identifier: GPL-3.0-or-later
// The flight pinned by numbers worked out by hand from the rules, not read
// from the path tables: a mistyped number in a table changes the flight a
// learner sees, and one of these tests says where.
#include "colours.h"
#include "controls.h"
#include "flight_paths.h"
#include "lesson_facts.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;

namespace {

// Return tick n after the turn (tick 796, left 7960) reaches 7960 - 10n.
constexpr int tickAtReturnLeft(int left) { return 796 + (7960 - left) / 10; }

void expectLit(const RecordedFlight& f, std::initializer_list<Label> labels, Colour colour)
{
    for (Label label : labels)
        EXPECT_EQ(f.window.backColour(label), colour) << layout::labelName(label);
}

} // namespace

// The example that follows one event from end to end: on the way back, the
// tick that moves the butterfly to left 6400 sets it on the table and slows
// the pace to 600 ms, and the lesson says where it sits.
TEST(HandWorkedFlight, TheTickThatLandsOnTheTable)
{
    RecordedFlight f(0.25f);
    f.restartAndRunTo(951);
    ASSERT_EQ(f.state().left, 6410.0f);
    EXPECT_EQ(f.state().top, 5550.0f);
    EXPECT_EQ(f.state().tickInterval, 350);

    f.flight.tick(); // 952
    EXPECT_EQ(f.state().left, 6400.0f);
    EXPECT_EQ(f.state().top, 5780.0f);
    EXPECT_EQ(f.state().tickInterval, 600);
    EXPECT_EQ(f.window.frameNumber(), 3) << "even ticks show imgFly1 or imgFly3";
    EXPECT_EQ(f.window.caption(Label::lblMelding), zoneSentence(9));
    expectLit(f, {Label::lblMelding, Label::lblAuf, Label::lblTisch, Label::lblM}, clrAkkusativ);
}

// Five slow ticks on the table (6400 to 6360), then the butterfly jumps up
// to 5600 and the pace quickens to 300 ms; the table's sentence empties.
TEST(HandWorkedFlight, TheTakeOff)
{
    RecordedFlight f(0.25f);
    f.restartAndRunTo(956);
    ASSERT_EQ(f.state().left, 6360.0f);
    EXPECT_EQ(f.state().top, 5780.0f);
    EXPECT_EQ(f.state().tickInterval, 600);

    f.flight.tick(); // 957
    EXPECT_EQ(f.state().left, 6350.0f);
    EXPECT_EQ(f.state().top, 5600.0f);
    EXPECT_EQ(f.state().tickInterval, 300);
    EXPECT_EQ(f.window.caption(Label::lblMelding), "");
    expectLit(f, {Label::lblMelding, Label::lblAuf, Label::lblTisch, Label::lblM}, clrNeutral);

    f.flight.tick(); // 958: in the air, the take-off's test no longer holds
    EXPECT_EQ(f.state().top, 5600.0f);
    EXPECT_EQ(f.state().tickInterval, 300);
}

// Tick 796 reaches the far wall at 7960: it still draws a cruising height
// (2850 + 300 x 0.25) and faces right, and the lesson already sees the way back.
TEST(HandWorkedFlight, TheTurnAtTheFarWall)
{
    RecordedFlight f(0.25f);
    f.restartAndRunTo(796);
    EXPECT_EQ(f.state().left, 7960.0f);
    EXPECT_EQ(f.state().top, 2925.0f);
    EXPECT_EQ(f.state().retning, retningVenstre);
    EXPECT_EQ(f.window.frameNumber(), 1);
    EXPECT_EQ(f.window.caption(Label::lblMelding), "");
    EXPECT_EQ(f.random.draws, 677) << "one draw a tick from 1200 to 7960";

    f.flight.tick(); // 797: the way back begins at the same height
    EXPECT_EQ(f.state().left, 7950.0f);
    EXPECT_EQ(f.state().top, 2925.0f);
    EXPECT_EQ(f.window.frameNumber(), 4);
}

// Tick 1516, 235.4 s after Start, reaches 760: the window sentence gives way
// to the farewell, sinking towards the window at 3620.
TEST(HandWorkedFlight, TheFarewell)
{
    RecordedFlight f(0.25f);
    f.restartAndRunTo(1515);
    ASSERT_EQ(f.state().left, 770.0f);
    EXPECT_EQ(f.window.caption(Label::lblMelding), zoneSentence(15));

    f.flight.tick(); // 1516
    EXPECT_EQ(f.state().left, 760.0f);
    EXPECT_EQ(f.state().top, 3620.0f);
    EXPECT_EQ(f.state().tickInterval, 150);
    EXPECT_EQ(f.window.caption(Label::lblMelding), farewellSentence());
    expectLit(f, {Label::lblMelding, Label::lblAn, Label::lblFenster, Label::lblN}, clrNeutral);
}

namespace {

// Where the height or the pace changes, and to what.
struct Change {
    int left;
    float top;
    int interval;
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Change& c)
{
    return out << "{left " << c.left << ", top " << c.top << ", " << c.interval << " ms}";
}

} // namespace

// Where Start puts the butterfly, and every change of height and pace over
// the whole flight, with every random draw 0.25: the cruise at 2850 + 75 = 2925, the exit at 4600 + 75 = 4675.
TEST(HandWorkedFlight, HeightAndPaceChangeWhereTheRulesSay)
{
    // clang-format off
    const std::vector<Change> outbound{
        {0, 4500, 150}, // Start: low outside the open window
        {50, 4450, 150}, {100, 4410, 150}, {150, 4370, 150}, {200, 4330, 150}, {250, 4310, 150},
        {300, 4230, 150}, {350, 4170, 150}, {400, 4120, 150}, {450, 4060, 150}, {500, 3920, 150},
        {550, 3800, 150}, {600, 3720, 150}, {650, 3650, 150}, {700, 3500, 150}, {750, 3420, 150},
        {800, 3320, 150}, {850, 3280, 150}, {900, 3200, 150}, {950, 3120, 150}, {1000, 3060, 150},
        {1050, 3000, 150}, // levels off inside the room
        {1200, 2925, 150}, // the cruise, to the far wall
    };
    const std::vector<Change> back{
        // the descent, from the fifth tick after the turn
        {7900, 3220, 150}, {7850, 3350, 150}, {7800, 3470, 150}, {7700, 3530, 150}, {7600, 3710, 150},
        {7500, 3830, 150}, {7400, 4070, 150}, {7300, 4220, 150}, {7200, 4360, 150}, {7100, 4520, 150},
        {7000, 4700, 150}, {6900, 5020, 150}, {6800, 5350, 150},
        // slowing down, a stretch where nothing changes, the landing and the take-off
        {6700, 5440, 250}, {6600, 5550, 350}, {6400, 5780, 600}, {6350, 5600, 300},
        // the climb, at the normal pace again
        {6300, 5260, 150}, {6250, 4770, 150}, {6150, 4410, 150}, {6050, 4230, 150}, {5950, 4070, 150},
        {5850, 4020, 150}, {5750, 3860, 150}, {5650, 3720, 150}, {5550, 3500, 150}, {5450, 3320, 150},
        {5350, 3150, 150},
        {5250, 2925, 150}, // the cruise across the room
        // sinking towards the window
        {1250, 3080, 150}, {1150, 3110, 150}, {1050, 3330, 150}, {950, 3370, 150}, {900, 3430, 150},
        {850, 3570, 150}, {800, 3620, 150}, {750, 3660, 150}, {700, 3720, 150}, {650, 3800, 150},
        {600, 3820, 150}, {550, 3950, 150}, {500, 4100, 150}, {450, 4320, 150}, {400, 4420, 150},
        {350, 4675, 150}, // out through the window
    };
    // clang-format on

    RecordedFlight f(0.25f);
    f.flight.restart();
    Change last{static_cast<int>(f.state().left), f.state().top, f.state().tickInterval};
    std::vector<Change> seenOut{last}, seenBack;
    const int lastTick = tickAtReturnLeft(300);
    for (int tick = 1; tick <= lastTick; ++tick) {
        f.flight.tick();
        const Change now{static_cast<int>(f.state().left), f.state().top, f.state().tickInterval};
        if (now.top != last.top || now.interval != last.interval)
            (tick < 796 ? seenOut : seenBack).push_back(now);
        last = now;
    }
    EXPECT_EQ(seenOut, outbound);
    EXPECT_EQ(seenBack, back);
    // One draw a tick in each cruise and from 350 on: 1200 to 7960, 5250 to 1260, 350 to 300.
    EXPECT_EQ(f.random.draws, 677 + 400 + 6);
}

// The numbers of the way back that the flight above cannot show, because the
// height that reaches them is always the same: each floor and ceiling sets the
// very height it tests against, the take-off waits for the height the landing
// leaves, and each window begins where the next one ends, with one stretch
// before the landing (6410 to 6510) that no row covers.
TEST(HandWorkedFlight, TheWayBacksWindowsAndLimitsFitTogether)
{
    for (std::size_t i = 0; i < returnRules.size(); ++i) {
        const ReturnRule& rule = returnRules[i];
        SCOPED_TRACE(i + 1);
        if (rule.test == TopTest::Below || rule.test == TopTest::Above) {
            EXPECT_EQ(rule.limit, rule.setTop);
        }
        if (rule.test == TopTest::AtLeast && i > 0) {
            EXPECT_EQ(rule.limit, returnRules[i - 1].setTop);
        }
        if (i + 1 == returnRules.size())
            continue;
        const int nextTo = returnRules[i + 1].to;
        EXPECT_EQ(rule.from, nextTo == 6410 ? 6510 : nextTo);
    }
    EXPECT_EQ(returnRules.front().to, 7910);
    EXPECT_EQ(returnRules.back().from, noLowerBound);
}
