// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of the flight: the climb, the cruise, the descent, the landing
// pace, the take-off and the exit.
#include "lesson_facts.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;

namespace {

// Outbound tick n reaches left 10n; return tick n (after the turn at 796) reaches 7960 - 10n.
constexpr int outboundTick(int left) { return left / 10; }
constexpr int returnTick(int left) { return 796 + (7960 - left) / 10; }

struct HeightCase {
    int left;
    float top;
};

} // namespace

TEST(OutboundPath, ClimbsThroughTheOpeningAlongTheCeilings)
{
    RecordedFlight f(0.5f, RecordingSurface::Log::Keep);
    f.flight.restart();
    const std::vector<HeightCase> cases{{10, 4500},   {40, 4500},   {50, 4450},   {90, 4450},
                                        {100, 4410},  {250, 4310},  {500, 3920},  {990, 3120},
                                        {1000, 3060}, {1040, 3060}, {1050, 3000}, {1190, 3000}};
    for (const HeightCase& c : cases) {
        f.runTicks(outboundTick(c.left) - outboundTick(static_cast<int>(f.state().left)));
        ASSERT_EQ(f.state().left, static_cast<float>(c.left));
        EXPECT_EQ(f.state().top, c.top) << "left " << c.left;
    }
    EXPECT_EQ(f.random.draws, 0) << "no random height before the cruise";
}

TEST(OutboundPath, WritesTheHeightOnlyWhenACeilingIsBelowIt)
{
    // Ticks 6 to 9 sit exactly on the ceiling of 4450: the strict test leaves it alone.
    RecordedFlight f(0.5f, RecordingSurface::Log::Keep);
    f.restartAndRunTo(5);
    f.window.clearLog();
    f.runTicks(4);
    for (const std::string& line : f.window.log())
        EXPECT_NE(line.rfind("top", 0), 0u) << line;
}

TEST(OutboundPath, CruiseDrawsAFreshHeightInTheBand)
{
    struct Case {
        float r;
        float top;
    };
    for (const Case c : {Case{0.0f, 2850.0f}, Case{0.5f, 3000.0f}, Case{0.25f, 2925.0f}, Case{largestR, 3150.0f}}) {
        RecordedFlight f(c.r);
        f.restartAndRunTo(outboundTick(1200));
        EXPECT_EQ(f.state().top, c.top) << "r " << c.r;
        EXPECT_EQ(f.random.draws, 1);
        f.runTicks(outboundTick(7960) - outboundTick(1200));
        EXPECT_EQ(f.state().top, c.top) << "the turning tick still draws";
        EXPECT_EQ(f.random.draws, 1 + (7960 - 1200) / 10);
    }
}

TEST(ReturnPath, TheTurnAtExactly3000IsNudgedBeforeTheDescent)
{
    struct Case {
        float r;         // every draw
        float keptUntil; // top from 7950 to 7910
    };
    for (const Case c : {Case{0.5f, 3100.0f}, Case{0.25f, 2925.0f}, Case{largestR, 3150.0f}}) {
        SCOPED_TRACE(c.r);
        RecordedFlight f(c.r);
        f.restartAndRunTo(returnTick(7950));
        for (int left = 7950; left >= 7910; left -= 10) {
            EXPECT_EQ(f.state().left, static_cast<float>(left));
            EXPECT_EQ(f.state().top, c.keptUntil);
            f.flight.tick();
        }
        EXPECT_EQ(f.state().top, 3220.0f) << "row 1 always fires at 7900";
    }
}

TEST(ReturnPath, DescendsSlowingRestsOnTheTableThenTakesOffAndClimbs)
{
    // Whatever the random heights, the way back from the far wall has the same shape.
    for (float r : {0.0f, 0.25f, largestR}) {
        SCOPED_TRACE(r);
        RecordedFlight f(r);
        f.restartAndRunTo(returnTick(7900));
        float top = f.state().top;
        int period = f.state().tickInterval;

        // The descent: it only sinks, and only slows down, until it sits on the table.
        while (f.state().left > 6400.0f) {
            f.flight.tick();
            ASSERT_GE(f.state().top, top) << "left " << f.state().left;
            ASSERT_GE(f.state().tickInterval, period) << "left " << f.state().left;
            top = f.state().top;
            period = f.state().tickInterval;
        }
        EXPECT_EQ(f.state().top, 5780.0f) << "on the table";
        EXPECT_EQ(f.state().tickInterval, 600);

        // The rest: five slow beats, three seconds, without moving up or down.
        int resting = 0;
        while (f.state().tickInterval == 600) {
            ASSERT_EQ(f.state().top, 5780.0f) << "left " << f.state().left;
            ++resting;
            f.flight.tick();
        }
        EXPECT_EQ(resting, 5);

        // The take-off: it only climbs, and only quickens, back to the normal pace.
        top = f.state().top;
        period = f.state().tickInterval;
        EXPECT_LT(top, 5780.0f);
        while (f.state().left > 5250.0f) {
            f.flight.tick();
            ASSERT_LE(f.state().top, top) << "left " << f.state().left;
            ASSERT_LE(f.state().tickInterval, period) << "left " << f.state().left;
            top = f.state().top;
            period = f.state().tickInterval;
        }
        EXPECT_EQ(f.state().tickInterval, 150);
        EXPECT_LT(f.state().top, 4000.0f) << "up among the pictures again";
    }
}

TEST(ReturnPath, SinkingToTheWindowOnlyPushesDown)
{
    struct Case {
        float r;
        float topAt1250;
    };
    // A cruise height of 2880 is pushed down to 3080; 3120 is already lower and stays.
    for (const Case c : {Case{0.1f, 3080.0f}, Case{0.9f, 3120.0f}}) {
        RecordedFlight f(c.r);
        f.restartAndRunTo(returnTick(1250));
        EXPECT_EQ(f.state().top, c.topAt1250) << "r " << c.r;
    }
}

TEST(ReturnPath, ExitDrawsALowHeightForEver)
{
    RecordedFlight f(0.5f);
    f.restartAndRunTo(returnTick(360));
    EXPECT_EQ(f.state().top, 4420.0f);
    for (float r : {0.0f, largestR, 0.5f})
        f.random.queue(r);
    std::vector<float> tops;
    for (int i = 0; i < 3; ++i) {
        f.flight.tick();
        tops.push_back(f.state().top);
    }
    EXPECT_EQ(tops, (std::vector<float>{4600.0f, 4900.0f, 4750.0f}));
    EXPECT_EQ(f.state().left, 330.0f);

    // Far out of sight it keeps drawing and stepping left, at the normal pace.
    f.runTicks(100000);
    EXPECT_EQ(f.state().left, 330.0f - 1000000.0f);
    EXPECT_EQ(f.state().top, 4750.0f);
    EXPECT_EQ(f.state().tickInterval, 150);
}

TEST(ReturnPath, RestartInMidReturnFliesOutboundAgain)
{
    RecordedFlight f(0.5f);
    f.restartAndRunTo(returnTick(6000));
    f.flight.restart();
    const auto drawsBefore = f.random.draws;
    f.runTicks(50);
    EXPECT_EQ(f.state().retning, "Høyre");
    EXPECT_EQ(f.state().left, 500.0f);
    EXPECT_EQ(f.state().top, 3920.0f);
    EXPECT_EQ(f.random.draws, drawsBefore);
}

TEST(WholeFlight, MilestonesFallOnTheirTicksAndTimes)
{
    // The real generator, as the program flies it; time is the sum of the periods in force.
    UnseededRandom random;
    RecordingSurface window;
    Flight flight(window, random);
    flight.restart();
    struct Milestone {
        int tick;
        std::int64_t ms;
        float left;
        int interval;
        const char* what;
    };
    const std::vector<Milestone> milestones{
        {796, 119400, 7960, 150, "turn"},        {922, 138300, 6700, 250, "slow-down"},
        {952, 147800, 6400, 600, "landing"},     {957, 150800, 6350, 300, "take-off"},
        {962, 152300, 6300, 150, "normal pace"}, {1516, 235400, 760, 150, "farewell"},
    };
    std::int64_t ms = 0;
    std::size_t next = 0;
    for (int tick = 1; tick <= 1600 && next < milestones.size(); ++tick) {
        ms += flight.state().tickInterval;
        flight.tick();
        const Milestone& m = milestones[next];
        if (tick != m.tick)
            continue;
        SCOPED_TRACE(m.what);
        EXPECT_EQ(ms, m.ms);
        EXPECT_EQ(flight.state().left, m.left);
        EXPECT_EQ(flight.state().tickInterval, m.interval);
        ++next;
    }
    EXPECT_EQ(next, milestones.size());
    EXPECT_EQ(window.caption(Label::lblMelding), farewellSentence());
    EXPECT_EQ(flight.state().retning, "Venstre");
}
