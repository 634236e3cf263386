// SPDX-License-Identifier: GPL-3.0-or-later
// The moments of the lesson that a learner can go to: the first tick on
// which each sentence shows, and then the farewell. Chance shapes only the
// butterfly's height; its direction and left edge after any number of ticks
// since Start follow from the step and the far wall alone, so these ticks
// are known before the flight.
#pragma once

#include "flight_paths.h"
#include "flight_state.h"
#include "lesson_zones.h"

#include <array>
#include <cstddef>

namespace sommerfugl {

// The sentences are numbered as the lesson shows them, from 1; the
// farewell comes after the last.
inline constexpr int sentenceCount = static_cast<int>(lessonZones.size());
inline constexpr int farewellNumber = sentenceCount + 1;

struct FlightPlace {
    Heading heading;
    long long left; // twips
};

// The tick that reaches the far wall, and where it leaves the butterfly.
inline constexpr int turnTick = (turnLeft - startLeft + flightStep - 1) / flightStep;
inline constexpr long long leftAtTurn = startLeft + static_cast<long long>(turnTick) * flightStep;

constexpr FlightPlace placeAfterTicks(long long ticks)
{
    if (ticks < turnTick)
        return {Heading::Outbound, startLeft + ticks * flightStep};
    return {Heading::Return, leftAtTurn - (ticks - turnTick) * flightStep};
}

// How many ticks since Start bring the butterfly to a place (0 before the
// first Start).
constexpr long long ticksToReach(FlightPlace place)
{
    switch (place.heading) {
    case Heading::Outbound: return (place.left - startLeft) / flightStep;
    case Heading::Return: return turnTick + (leftAtTurn - place.left) / flightStep;
    case Heading::None: break;
    }
    return 0;
}

inline FlightPlace placeOf(const FlightState& state)
{
    return {headingOf(state.retning), static_cast<long long>(state.left)};
}

// The headings of each zone's two windows, read once rather than compared
// as text on every tick.
struct ZoneHeadings {
    Heading show;
    Heading clear;
};

inline constexpr auto zoneHeadings = [] {
    std::array<ZoneHeadings, lessonZones.size()> headings{};
    for (std::size_t i = 0; i < lessonZones.size(); ++i)
        headings[i] = {headingOf(lessonZones[i].showRetning), headingOf(lessonZones[i].clearRetning)};
    return headings;
}();

// Whether a zone's show window, or its clear window, holds for a heading and
// a left edge. The bounds are compared in the left edge's own type: the
// flight's single-precision twips as the flight compares them, or whole
// twips for the moments worked out before the flight.
template <typename Left> constexpr bool inShowWindow(std::size_t zone, Heading heading, Left left)
{
    const LessonZone& row = lessonZones[zone];
    return heading == zoneHeadings[zone].show && left > static_cast<Left>(row.showLo)
           && left < static_cast<Left>(row.showHi);
}

template <typename Left> constexpr bool inClearWindow(std::size_t zone, Heading heading, Left left)
{
    const LessonZone& row = lessonZones[zone];
    return heading == zoneHeadings[zone].clear
           && (row.clearFrom == noLowerBound || left >= static_cast<Left>(row.clearFrom))
           && left <= static_cast<Left>(row.clearTo);
}

// The farewell holds in the last zone's clear window, for as long as the butterfly flies.
inline constexpr std::size_t farewellZone = lessonZones.size() - 1;

// Whether sentence `number` (or the farewell) is on show at a place: its
// zone's show window holds there, or for the farewell the last zone's clear window.
constexpr bool showsAt(int number, FlightPlace place)
{
    if (number < 1 || number > farewellNumber)
        return false;
    if (number == farewellNumber)
        return inClearWindow(farewellZone, place.heading, place.left);
    return inShowWindow(static_cast<std::size_t>(number - 1), place.heading, place.left);
}

// The sentence on show in a state of the flight, as the lesson saw it on the
// tick that left the state; 0 between two sentences, before the first and at
// the farewell.
constexpr int sentenceOnShow(const FlightState& state)
{
    const Heading heading = headingOf(state.retning);
    for (std::size_t i = 0; i < lessonZones.size(); ++i)
        if (inShowWindow(i, heading, state.left))
            return static_cast<int>(i) + 1;
    return 0;
}

// The sentence that comes with a step from one state to the next: on show
// after it and not before it, which is the first tick of its zone. 0 on
// every other step, so that a flight held at a sentence and then let go
// does not bring it again.
constexpr int sentenceComing(const FlightState& before, const FlightState& after)
{
    const int now = sentenceOnShow(after);
    return now != sentenceOnShow(before) ? now : 0;
}

constexpr bool farewellOnShow(const FlightState& state)
{
    return inClearWindow(farewellZone, headingOf(state.retning), state.left);
}

// The tick since Start on which each sentence first shows, then the farewell.
inline constexpr auto firstTicks = [] {
    std::array<long long, farewellNumber> ticks{};
    long long tick = 1;
    for (int number = 1; number <= farewellNumber; ++number) {
        while (!showsAt(number, placeAfterTicks(tick)))
            ++tick;
        ticks[static_cast<std::size_t>(number - 1)] = tick;
    }
    return ticks;
}();

constexpr long long firstTickOf(int number) { return firstTicks[static_cast<std::size_t>(number - 1)]; }

// Where the lesson stands at a place of the flight.
struct LessonPlace {
    int sentence; // the last whose first tick has come: 0 before the first
    bool onShow;  // still on show, rather than emptied on the way to the next
};

constexpr LessonPlace lessonPlaceAt(FlightPlace place)
{
    const long long ticks = ticksToReach(place);
    int sentence = 0;
    while (sentence < farewellNumber && firstTickOf(sentence + 1) <= ticks)
        ++sentence;
    return {sentence, showsAt(sentence, place)};
}

// Where the keys go from there. Between two sentences the coming one is
// next and the one just gone is the one before. The lesson's ends hold:
// before the first sentence and on it, the one before is the first again;
// on the farewell, the next is the farewell again. Either way a key always
// lands on a sentence, which is heard.
constexpr int sentenceAfter(LessonPlace place)
{
    return place.sentence < farewellNumber ? place.sentence + 1 : farewellNumber;
}

constexpr int sentenceBefore(LessonPlace place)
{
    const int before = place.onShow ? place.sentence - 1 : place.sentence;
    return before < 1 ? 1 : before;
}

} // namespace sommerfugl
