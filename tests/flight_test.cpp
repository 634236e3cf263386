// SPDX-License-Identifier: GPL-3.0-or-later
// Start, restart, quit and the order of the work inside a tick.
#include "colours.h"
#include "controls.h"
#include "lesson_facts.h"
#include "lesson_zones.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;
using ::testing::ElementsAre;

namespace {

// What the window shows right after Start, whatever came before.
void expectStartingState(const RecordedFlight& f)
{
    EXPECT_EQ(f.window.windowTop(), 0) << "the window moves to the top of the screen";
    EXPECT_EQ(f.window.imageLeft(), 0.0f);
    EXPECT_EQ(f.window.imageTop(), 4500.0f);
    EXPECT_EQ(f.window.timerInterval(), 150);
    EXPECT_EQ(f.window.caption(Label::lblMelding), "");
    EXPECT_EQ(f.window.backColour(Label::lblMelding), clrNeutral);
    for (Label label : highlightSet)
        EXPECT_EQ(f.window.backColour(label), clrNeutral) << layout::labelName(label);
    EXPECT_EQ(f.state().retning, "Høyre");
}

} // namespace

TEST(Restart, ShowsTheStartingState)
{
    RecordedFlight f;
    f.flight.restart();
    expectStartingState(f);
    EXPECT_FALSE(f.state().wingPhase);
    EXPECT_EQ(f.window.frameNumber(), 0) << "no picture until the first tick";
}

TEST(Restart, BeforeTheFirstRestartNothingMoves)
{
    RecordedFlight f;
    EXPECT_EQ(f.state().retning, "");
    EXPECT_EQ(f.state().tickInterval, 0);
    f.flight.tick(); // a stray tick with no direction moves nothing and lights nothing
    EXPECT_EQ(f.state().left, 120.0f);
    EXPECT_EQ(f.state().top, 120.0f);
    EXPECT_EQ(f.window.frameNumber(), 0);
}

TEST(Restart, ResetsMidFlightButKeepsWingPhaseAndFrame)
{
    struct Case {
        int ticks; // flown before Start is pressed
        int intervalBefore;
    };
    // In the zone of the first sentence, mid-landing at 600 ms, in the endless tail.
    for (const Case c : {Case{50, 150}, Case{953, 600}, Case{3000, 150}}) {
        SCOPED_TRACE(c.ticks);
        RecordedFlight f;
        f.restartAndRunTo(c.ticks);
        ASSERT_EQ(f.state().tickInterval, c.intervalBefore);
        const bool phase = f.state().wingPhase;
        const int frame = f.window.frameNumber();

        f.flight.restart();
        expectStartingState(f);
        EXPECT_EQ(f.state().wingPhase, phase);
        EXPECT_EQ(f.window.frameNumber(), frame);

        // Pressing Start again changes nothing.
        const FlightState once = f.state();
        f.flight.restart();
        EXPECT_EQ(f.state().left, once.left);
        EXPECT_EQ(f.state().top, once.top);
        EXPECT_EQ(f.state().retning, once.retning);
        EXPECT_EQ(f.state().wingPhase, once.wingPhase);

        // The next tick continues outbound from the start with whichever frame the phase selects.
        f.flight.tick();
        EXPECT_EQ(f.state().left, 10.0f);
        EXPECT_EQ(f.window.frameNumber(), phase ? 1 : 2);
    }
}

TEST(Tick, FirstTicksAlternateTheRightFacingFrames)
{
    RecordedFlight f;
    f.flight.restart();
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        f.flight.tick();
        frames.push_back(f.window.frameNumber());
    }
    EXPECT_THAT(frames, ElementsAre(2, 1, 2, 1));
    EXPECT_EQ(f.state().left, 40.0f);
}

TEST(Tick, TurnsOnTheTickThatReachesTheFarWall)
{
    RecordedFlight f(0.25f);
    f.restartAndRunTo(795);
    EXPECT_EQ(f.state().left, 7950.0f);
    EXPECT_EQ(f.state().retning, "Høyre");
    EXPECT_EQ(f.window.caption(Label::lblMelding), zoneSentence(7));

    f.flight.tick(); // 796
    EXPECT_EQ(f.state().left, 7960.0f);
    EXPECT_EQ(f.state().retning, "Venstre");
    EXPECT_EQ(f.window.frameNumber(), 1) << "the turning tick still faces right";
    EXPECT_EQ(f.window.caption(Label::lblMelding), "") << "the lesson already sees the new direction";
    EXPECT_EQ(f.window.backColour(Label::lblWand), clrNeutral);

    f.flight.tick(); // 797
    EXPECT_EQ(f.state().left, 7950.0f);
    EXPECT_EQ(f.window.frameNumber(), 4);
    f.flight.tick();
    EXPECT_EQ(f.window.frameNumber(), 3);
}

TEST(Quit, StopsTheTimerAndEndsTheProgram)
{
    RecordedFlight f;
    f.restartAndRunTo(3);
    f.flight.quit();
    EXPECT_EQ(f.window.timerInterval(), 0);
    EXPECT_TRUE(f.window.ended());
}

TEST(UnseededRandom, DrawsTheSameSequenceEverywhereAndNeverOne)
{
    // The 10000th output of a default mt19937 is fixed by the C++ standard.
    UnseededRandom random;
    float r = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        r = random.nextUniform();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
    EXPECT_EQ(r, static_cast<float>(4123659995u >> 8) / 16777216.0f);
}
