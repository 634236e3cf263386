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

// Whether sentence `number` (or the farewell) is on show at a place: its
// zone's show window holds there. The farewell holds in the last zone's
// clear window, which has no lower bound.
constexpr bool showsAt(int number, FlightPlace place)
{
    if (number < 1 || number > farewellNumber)
        return false;
    if (number == farewellNumber) {
        const LessonZone& last = lessonZones.back();
        return place.heading == headingOf(last.clearRetning)
               && (last.clearFrom == noLowerBound || place.left >= last.clearFrom) && place.left <= last.clearTo;
    }
    const LessonZone& zone = lessonZones[static_cast<std::size_t>(number - 1)];
    return place.heading == headingOf(zone.showRetning) && place.left > zone.showLo && place.left < zone.showHi;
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
