// SPDX-License-Identifier: GPL-3.0-or-later
// The tick schedule on an injected clock: deadlines follow the nominal
// times of the flight whatever each tick costs, a stall causes no burst,
// and Start begins the schedule again.
#include "recording_surface.h"
#include "test_support.h"
#include "tick_schedule.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace sommerfugl;
using namespace sommerfugl::testing;
using namespace std::chrono_literals;
using Time = TickSchedule::Time;

TEST(TickSchedule, DeadlinesAreTheNominalTimesWhateverTheTicksCost)
{
    RecordedFlight f;
    TickSchedule schedule;
    const Time start = 7s + 345us; // any point on the monotonic clock
    f.flight.restart();
    schedule.start(start, std::chrono::milliseconds(f.state().tickInterval));

    std::int64_t nominalMs = 0;
    for (int tick = 1; tick <= 1516; ++tick) {
        nominalMs += f.state().tickInterval;
        ASSERT_EQ(schedule.due(), start + std::chrono::milliseconds(nominalMs)) << "tick " << tick;
        // The timer fires up to 9 ms late; what the tick itself costs never enters the schedule.
        const Time firedAt = schedule.due() + std::chrono::milliseconds(tick % 10);
        schedule.fired(firedAt);
        const int before = f.state().tickInterval;
        f.flight.tick();
        if (f.state().tickInterval != before)
            schedule.setPeriod(std::chrono::milliseconds(f.state().tickInterval));
        schedule.ticked();
    }
    EXPECT_EQ(nominalMs, 235400) << "the farewell";
}

TEST(TickSchedule, ThePeriodChangeHoldsFromTheFollowingTick)
{
    TickSchedule schedule;
    schedule.start(0ms, 150ms);
    schedule.fired(150ms);
    schedule.setPeriod(600ms); // set by the tick due at 150 ms
    schedule.ticked();
    EXPECT_EQ(schedule.due(), 750ms);
    schedule.fired(790ms); // late by 40 ms, and the tick takes long as well
    schedule.ticked();
    EXPECT_EQ(schedule.due(), 1350ms);
}

TEST(TickSchedule, AnIntervalAskedForInATickChangesThePaceAndOutsideOneStartsAgain)
{
    TickSchedule schedule;
    schedule.setInterval(1000ms, 150ms); // Start
    EXPECT_EQ(schedule.due(), 1150ms);

    schedule.fired(1152ms);
    schedule.setInterval(1153ms, 600ms); // the landing, inside the tick due at 1150 ms
    schedule.ticked();
    EXPECT_EQ(schedule.due(), 1750ms) << "from the tick's own deadline, not from when it ran";

    schedule.setInterval(1400ms, 150ms); // Start, between two ticks
    EXPECT_EQ(schedule.due(), 1550ms);
    EXPECT_EQ(schedule.period(), 150ms);

    // A tick that stopped the timer leaves no tick open behind it.
    schedule.fired(1550ms);
    schedule.setInterval(1551ms, 0ms);
    schedule.ticked();
    EXPECT_FALSE(schedule.running());
    schedule.setInterval(2000ms, 150ms);
    EXPECT_TRUE(schedule.running());
    EXPECT_EQ(schedule.due(), 2150ms);
}

TEST(TickSchedule, AStallBringsNoBurstOfCatchUpTicks)
{
    struct Case {
        std::chrono::milliseconds late;
        std::chrono::milliseconds nextDue;
    };
    // Late by up to a period: the schedule holds. Later than that: it carries on from now.
    for (const Case c : {Case{100ms, 450ms}, Case{150ms, 450ms}, Case{151ms, 601ms}, Case{3600s, 3600s + 450ms}}) {
        TickSchedule schedule;
        schedule.start(0ms, 150ms);
        schedule.fired(150ms);
        schedule.ticked();
        const Time firedAt = 300ms + c.late;
        schedule.fired(firedAt);
        schedule.ticked();
        EXPECT_EQ(schedule.due(), c.nextDue) << c.late.count();
        EXPECT_GT(schedule.due(), firedAt - 150ms) << "at most one tick to catch up";
    }
}

TEST(TickSchedule, StartBeginsAgainAndZeroStops)
{
    TickSchedule schedule;
    schedule.start(0ms, 150ms);
    for (int i = 0; i < 5; ++i) {
        schedule.fired(schedule.due());
        schedule.ticked();
    }
    schedule.setPeriod(600ms);
    schedule.start(5123ms, 150ms); // Start, in mid-landing
    EXPECT_EQ(schedule.due(), 5273ms);
    EXPECT_EQ(schedule.period(), 150ms);
    EXPECT_TRUE(schedule.running());
    schedule.setPeriod(0ms);
    EXPECT_FALSE(schedule.running());
}

// A learner holds the flight between two ticks and lets it go on later.
TEST(TickSchedule, AHeldFlightGoesOnWithTheRestOfItsPeriod)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds period, heldAt, resumedAt, nextDue;
    };
    for (const Case c : {
             Case{"mid-period, cruising", 150ms, 1100ms, 9000ms, 9050ms},
             Case{"just after a tick", 150ms, 1001ms, 1151ms, 1300ms},
             Case{"on the table, at the landing's pace", 600ms, 1300ms, 4000ms, 4300ms},
             Case{"the tick already late when held", 150ms, 1300ms, 2000ms, 2000ms},
         }) {
        TickSchedule schedule;
        schedule.start(1000ms - c.period, c.period); // a tick is due at 1000 ms
        schedule.fired(1000ms);
        schedule.ticked(); // the next is due at 1000 ms + one period
        schedule.pause(c.heldAt);
        EXPECT_TRUE(schedule.paused()) << c.what;
        EXPECT_FALSE(schedule.running()) << c.what << ": no tick while held";
        schedule.resume(c.resumedAt);
        EXPECT_FALSE(schedule.paused()) << c.what;
        EXPECT_TRUE(schedule.running()) << c.what;
        EXPECT_EQ(schedule.due(), c.nextDue) << c.what;
        EXPECT_EQ(schedule.period(), c.period) << c.what << ": the pace in force holds";
        schedule.fired(schedule.due());
        schedule.ticked();
        EXPECT_EQ(schedule.due(), c.nextDue + c.period) << c.what << ": then the normal pace";
    }
}

TEST(TickSchedule, HoldingIsIgnoredWhereThereIsNothingToHold)
{
    TickSchedule stopped;
    stopped.pause(100ms);
    EXPECT_FALSE(stopped.paused()) << "never started";
    stopped.resume(200ms);
    EXPECT_FALSE(stopped.running());

    TickSchedule twice;
    twice.start(0ms, 150ms);
    twice.pause(100ms);
    twice.pause(5000ms); // a second hold does not shorten what is left
    twice.resume(6000ms);
    EXPECT_EQ(twice.due(), 6050ms);
    twice.resume(7000ms); // nor does a second resume move the deadline
    EXPECT_EQ(twice.due(), 6050ms);

    TickSchedule ended;
    ended.start(0ms, 150ms);
    ended.pause(100ms);
    ended.stop(); // Slutt while held
    EXPECT_FALSE(ended.paused());
    ended.resume(200ms);
    EXPECT_FALSE(ended.running()) << "an ended flight stays ended";
}

TEST(TickSchedule, StartWhileHeldFliesAgainFromNow)
{
    TickSchedule schedule;
    schedule.start(0ms, 150ms);
    schedule.fired(150ms);
    schedule.setPeriod(600ms);
    schedule.ticked();
    schedule.pause(400ms);
    schedule.setInterval(3000ms, 150ms); // Start
    EXPECT_FALSE(schedule.paused());
    EXPECT_TRUE(schedule.running());
    EXPECT_EQ(schedule.due(), 3150ms);
    EXPECT_EQ(schedule.period(), 150ms);
}
