// SPDX-License-Identifier: GPL-3.0-or-later
// Going to a sentence: the window shows what a flight left alone since the
// program's start shows on the first tick of that sentence, and the flight
// goes on as that one does; next and previous from the sentence on show;
// the ticks' pace across a jump, a held flight and Start.
#include "lesson_facts.h"
#include "lesson_moments.h"
#include "recording_surface.h"
#include "test_support.h"
#include "tick_schedule.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;
using namespace std::chrono_literals;
using Time = TickSchedule::Time;

namespace {

// The lesson as a learner meets it, from the lesson's facts: each sentence
// with its case and the labels it lights, and where the butterfly is on the
// first tick that shows it (just inside its zone's show window), then the
// farewell.
struct Moment {
    std::string message;
    Colour colour;
    std::set<Label> lit;
    std::string retning;
    float left;
};

const std::vector<Moment>& lesson()
{
    static const std::vector<Moment> moments = [] {
        const Json& facts = lessonFacts();
        const int step = facts["step"].get<int>();
        std::vector<Moment> read;
        for (const Json& zone : factZones()) {
            const Json& show = zone["show"];
            std::set<Label> lit;
            for (const std::string& name : names(zone["lit"]))
                lit.insert(labelNamed(name));
            // The zone shows strictly inside its window: one step in from the edge the butterfly comes from.
            const bool outbound = show[0] == facts["outbound"];
            const int left = outbound ? show[1].get<int>() + step : show[2].get<int>() - step;
            read.push_back({zone["sentence"].get<std::string>(), caseColour(zone["case"].get<std::string>()), lit,
                            show[0].get<std::string>(), static_cast<float>(left)});
        }
        // The farewell comes as the butterfly reaches its place, and lights nothing.
        const Json& farewell = facts["farewell"];
        read.push_back({farewellSentence(),
                        neutralColour(),
                        {},
                        farewell["from"][0].get<std::string>(),
                        farewell["from"][1].get<float>()});
        return read;
    }();
    return moments;
}

constexpr int theFarewell = 16; // after the fifteen sentences

const Moment& moment(int number) { return lesson()[static_cast<std::size_t>(number - 1)]; }

// The flight left alone from the program's start, as the trace tool prints
// it: per tick, the time since Start and the fields of what the window shows.
struct TraceRow {
    long long ms;
    std::string fields;
};

const std::vector<TraceRow>& leftAlone()
{
    static const std::vector<TraceRow> rows = [] {
        std::ostringstream out;
        UnseededRandom random;
        writeTrace(out, 1800, random);
        std::istringstream in(out.str());
        std::vector<TraceRow> parsed;
        std::string line;
        std::getline(in, line); // the header
        while (std::getline(in, line)) {
            const std::size_t tickEnd = line.find('\t');
            const std::size_t msEnd = line.find('\t', tickEnd + 1);
            parsed.push_back({std::stoll(line.substr(tickEnd + 1, msEnd - tickEnd - 1)), line.substr(msEnd + 1)});
        }
        return parsed;
    }();
    return rows;
}

// The tick of the left-alone flight on which a sentence first shows: the
// first row with its message.
std::size_t firstShownAt(int number)
{
    const std::string message = "\t" + moment(number).message + "\t";
    for (std::size_t tick = 0; tick < leftAlone().size(); ++tick)
        if (leftAlone()[tick].fields.find(message) != std::string::npos)
            return tick;
    ADD_FAILURE() << "the left-alone flight never shows sentence " << number;
    return 0;
}

// The program's own flight, on a window that only records.
struct ProgramFlight {
    UnseededRandom random;
    RecordingSurface window;
    Flight flight{window, random};

    ProgramFlight() { flight.restart(); }
    void runTicks(int count)
    {
        for (int i = 0; i < count; ++i)
            flight.tick();
    }
    std::string fields() const { return traceFields(window, flight.state()); }
    std::set<Label> lit() const
    {
        std::set<Label> labels;
        for (Label label : highlightSet)
            if (window.backColour(label) != neutralColour())
                labels.insert(label);
        return labels;
    }
};

// What a learner sees on arriving at a sentence, and that from there the
// flight goes on as the left-alone one does.
void expectAtMoment(ProgramFlight& f, int number, const std::string& how)
{
    SCOPED_TRACE(how + ", sentence " + std::to_string(number));
    const Moment& m = moment(number);
    EXPECT_EQ(f.window.caption(Label::lblMelding), m.message);
    EXPECT_EQ(f.window.backColour(Label::lblMelding), m.colour);
    EXPECT_EQ(f.lit(), m.lit);
    for (Label label : m.lit)
        EXPECT_EQ(f.window.backColour(label), m.colour);
    EXPECT_EQ(f.flight.state().retning, m.retning);
    EXPECT_EQ(f.flight.state().left, m.left);

    const std::size_t first = firstShownAt(number);
    EXPECT_EQ(f.fields(), leftAlone()[first].fields) << "on arrival";
    for (std::size_t after = 1; after <= 10; ++after) {
        f.flight.tick();
        EXPECT_EQ(f.fields(), leftAlone()[first + after].fields) << after << " ticks after arrival";
    }
}

} // namespace

TEST(GoToSentence, NextFromTheStartBringsEverySentenceInOrderThenTheFarewell)
{
    // Each arrival is checked on a flight of its own, which has moved on by
    // ten ticks after it; the keys are pressed on one flight that has not.
    ProgramFlight keys;
    for (int number = 1; number <= theFarewell; ++number) {
        keys.flight.nextSentence();
        EXPECT_EQ(keys.window.caption(Label::lblMelding), moment(number).message) << "next, press " << number;
        ProgramFlight arrival;
        for (int press = 1; press <= number; ++press)
            arrival.flight.nextSentence();
        expectAtMoment(arrival, number, "next from the start");
    }
}

TEST(GoToSentence, PreviousFromTheFarewellBringsThemBackInReverse)
{
    ProgramFlight keys;
    keys.flight.goToSentence(theFarewell);
    ASSERT_EQ(keys.window.caption(Label::lblMelding), moment(theFarewell).message);
    for (int number = 15; number >= 1; --number) {
        keys.flight.previousSentence();
        EXPECT_EQ(keys.window.caption(Label::lblMelding), moment(number).message) << "previous to " << number;
        ProgramFlight arrival;
        arrival.flight.goToSentence(theFarewell);
        for (int press = 15; press >= number; --press)
            arrival.flight.previousSentence();
        expectAtMoment(arrival, number, "previous from the farewell");
    }
}

// Whatever the flight went through before (Start in mid-flight, an odd
// number of wing beats, the landing's slow pace, the far tail), arriving
// at a sentence shows the left-alone flight's moment, with its wing beat,
// its pace and its chance to come.
TEST(GoToSentence, ArrivesAsTheFlightLeftAloneWhateverCameBefore)
{
    struct Before {
        const char* what;
        int ticks;
        int restartAfter; // -1: no Start
        int ticksAfterStart;
    };
    const std::vector<Before> befores{
        {"the program's start", 0, -1, 0},
        {"Start after 333 ticks, then 40 more", 333, 333, 40},
        {"on the table, at the landing's pace", 955, -1, 0},
        {"far out of sight", 2500, -1, 0},
    };
    for (const Before& before : befores)
        for (int number = 1; number <= theFarewell; ++number) {
            ProgramFlight f;
            f.runTicks(before.ticks);
            if (before.restartAfter >= 0) {
                f.flight.restart();
                f.runTicks(before.ticksAfterStart);
            }
            f.flight.goToSentence(number);
            expectAtMoment(f, number, before.what);
        }
}

TEST(GoToSentence, OnTheLandingTheFlightHasTheLandingsPace)
{
    // The landing sentence shows from left 6720; at the first return tick
    // at 6700 the approach slows the ticks to 250 ms.
    ProgramFlight f;
    f.flight.goToSentence(9);
    EXPECT_EQ(f.window.timerInterval(), 150);
    f.runTicks(2);
    EXPECT_EQ(f.flight.state().left, 6700.0f);
    EXPECT_EQ(f.window.timerInterval(), 250);
}

// Next and previous from wherever the flight is: on a sentence, between two,
// before the first and at the end.
TEST(GoToSentence, NextAndPreviousGoFromTheSentenceOnShow)
{
    struct Case {
        const char* where;
        int ticks; // since Start
        int next;
        int previous;
    };
    const std::vector<Case> cases{
        {"at Start, before the first sentence", 0, 1, 1},
        {"just before the first sentence", 10, 1, 1},
        {"on the first sentence", 11, 2, 1},
        {"on the fifth sentence", 500, 6, 4},
        {"emptied after the fifth", 571, 6, 5},
        {"on the last tick before the sixth", 575, 6, 5},
        {"on the first tick of the sixth", 576, 7, 5},
        {"turning at the far wall, the seventh just emptied", 796, 8, 7},
        {"emptied after the landing sentence", 957, 10, 9},
        {"on the last sentence", 1500, theFarewell, 14},
        {"on the farewell's first tick", 1516, theFarewell, 15},
        {"far out of sight", 3000, theFarewell, 15},
    };
    for (const Case& c : cases) {
        ProgramFlight forward;
        forward.runTicks(c.ticks);
        forward.flight.nextSentence();
        EXPECT_EQ(forward.window.caption(Label::lblMelding), moment(c.next).message) << "next " << c.where;
        EXPECT_EQ(forward.flight.state().left, moment(c.next).left) << "next " << c.where;

        ProgramFlight back;
        back.runTicks(c.ticks);
        back.flight.previousSentence();
        EXPECT_EQ(back.window.caption(Label::lblMelding), moment(c.previous).message) << "previous " << c.where;
        EXPECT_EQ(back.flight.state().left, moment(c.previous).left) << "previous " << c.where;
    }
}

// When the sentences come, in seconds after Start: sentence 2 at 18.6, 8 at
// 120.3, 15 at 220.55 (99 ticks of 150 ms before the farewell) and the
// farewell at 235.4.
TEST(GoToSentence, TheMomentsComeWhenTheLessonSays)
{
    const std::vector<std::pair<int, long long>> cases{{2, 18600}, {8, 120300}, {15, 220550}, {theFarewell, 235400}};
    for (const auto& [number, ms] : cases)
        EXPECT_EQ(leftAlone()[firstShownAt(number)].ms, ms) << "sentence " << number;
}

namespace {

// The flight on a window with a schedule on given times, as each edition
// runs it: the time of each event is set before it comes.
class TimedWindow final : public FormSurface {
public:
    void setWindowTop(int twips) override { shown.setWindowTop(twips); }
    void setImageLeft(float twips) override { shown.setImageLeft(twips); }
    void setImageTop(float twips) override { shown.setImageTop(twips); }
    void showFrame(Frame frame) override { shown.showFrame(frame); }
    void setCaption(Label label, std::string_view text) override { shown.setCaption(label, text); }
    void setBackColour(Label label, Colour colour) override { shown.setBackColour(label, colour); }
    void setTimerInterval(int milliseconds) override
    {
        shown.setTimerInterval(milliseconds);
        schedule.setInterval(now, TickSchedule::Period(milliseconds));
    }
    void endProgram() override { schedule.stop(); }

    RecordingSurface shown;
    TickSchedule schedule;
    Time now{};
};

struct TimedFlight {
    UnseededRandom random;
    TimedWindow window;
    Flight flight{window, random};

    explicit TimedFlight(Time start)
    {
        window.now = start;
        flight.restart();
    }
    // The timer fires when the next tick is due.
    Time fire()
    {
        const Time due = window.schedule.due();
        window.now = due;
        window.schedule.fired(due);
        flight.tick();
        window.schedule.ticked();
        return due;
    }
    void jumpAt(Time when, int number)
    {
        window.now = when;
        window.schedule.beginJump();
        flight.goToSentence(number);
        window.schedule.endJump();
    }
};

} // namespace

// After a jump the ticks come at the pace of the left-alone flight from
// that moment on: the first a whole period after the jump, then one after
// another at the periods that flight had, the landing's slowing included.
TEST(GoToSentence, TheTicksAfterAJumpComeAtTheirPeriod)
{
    for (int number : {2, 9, 15, theFarewell}) {
        SCOPED_TRACE("sentence " + std::to_string(number));
        TimedFlight f(3s);
        for (int i = 0; i < 50; ++i)
            f.fire();
        const Time jumpedAt = f.window.schedule.due() - 37ms; // between two ticks
        f.jumpAt(jumpedAt, number);
        EXPECT_TRUE(f.window.schedule.running());
        EXPECT_FALSE(f.window.schedule.paused());

        const std::size_t first = firstShownAt(number);
        for (std::size_t after = 1; after <= 10; ++after) {
            const Time due = f.fire();
            EXPECT_EQ(due - jumpedAt, std::chrono::milliseconds(leftAlone()[first + after].ms - leftAlone()[first].ms))
                << "tick " << after << " after the jump";
        }
    }
}

TEST(GoToSentence, AHeldFlightStaysHeldOnTheNewSentence)
{
    TimedFlight f(1s);
    for (int i = 0; i < 700; ++i)
        f.fire();
    const Time heldAt = f.window.schedule.due() - 100ms;
    f.window.schedule.pause(heldAt);
    ASSERT_TRUE(f.window.schedule.paused());

    f.jumpAt(heldAt + 5s, 9);
    EXPECT_TRUE(f.window.schedule.paused()) << "held on the landing sentence";
    EXPECT_FALSE(f.window.schedule.running());
    EXPECT_EQ(f.window.shown.caption(Label::lblMelding), moment(9).message);
    f.jumpAt(heldAt + 6s, 10); // and on the next one
    EXPECT_TRUE(f.window.schedule.paused());
    EXPECT_EQ(f.window.shown.caption(Label::lblMelding), moment(10).message);

    // Let go, the first tick comes a whole period later, and the ticks after
    // it at the left-alone flight's pace.
    const Time goneOnAt = heldAt + 20s;
    f.window.schedule.resume(goneOnAt);
    const std::size_t first = firstShownAt(10);
    for (std::size_t after = 1; after <= 10; ++after) {
        const Time due = f.fire();
        EXPECT_EQ(due - goneOnAt, std::chrono::milliseconds(leftAlone()[first + after].ms - leftAlone()[first].ms))
            << "tick " << after << " after going on";
    }
    EXPECT_EQ(f.window.shown.caption(Label::lblMelding), moment(10).message);
}

TEST(GoToSentence, StartAfterAJumpStartsFromTheBeginning)
{
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "flying");
        TimedFlight f(2s);
        f.jumpAt(2s + 10ms, 9);
        for (int i = 0; i < 3; ++i) // into the approach, where the ticks slow down
            f.fire();
        ASSERT_NE(f.window.shown.timerInterval(), 150);
        if (held)
            f.window.schedule.pause(f.window.now + 1ms);
        const Time startAt = f.window.now + 100ms;
        f.window.now = startAt;
        f.flight.restart();
        EXPECT_FALSE(f.window.schedule.paused());
        EXPECT_EQ(f.window.shown.caption(Label::lblMelding), "");
        EXPECT_EQ(f.flight.state().left, 0.0f);
        EXPECT_EQ(f.flight.state().retning, "Høyre");
        EXPECT_EQ(f.window.shown.timerInterval(), 150);
        for (int tick = 1; tick <= 11; ++tick)
            EXPECT_EQ(f.fire() - startAt, tick * 150ms);
        EXPECT_EQ(f.window.shown.caption(Label::lblMelding), moment(1).message) << "the first sentence at tick 11";
    }
}
