// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the logic tests: a random source that plays back chosen
// values, and a flight wired to a recording window.
#pragma once

#include "flight.h"
#include "recording_surface.h"

#include <cstdint>
#include <vector>

namespace sommerfugl::testing {

// Plays back the queued values, then keeps returning the fallback; rewound,
// it plays them back again from the first.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(float fallback = 0.5f) : fallback_(fallback) { }
    void queue(float value) { values_.push_back(value); }
    float nextUniform() override
    {
        ++draws;
        if (next_ == values_.size())
            return fallback_;
        return values_[next_++];
    }
    void rewind() override { next_ = 0; }
    std::int64_t draws = 0;

private:
    float fallback_;
    std::vector<float> values_;
    std::size_t next_ = 0;
};

// The largest value a 24-bit generator can yield.
inline constexpr float largestR = 16777215.0f / 16777216.0f;

struct RecordedFlight {
    explicit RecordedFlight(float r = 0.5f, RecordingSurface::Log log = RecordingSurface::Log::Off)
        : random(r), window(log), flight(window, random)
    {
    }
    // Restarts, then runs ticks until the given tick number since the restart.
    void restartAndRunTo(int tick)
    {
        flight.restart();
        runTicks(tick);
    }
    void runTicks(int count)
    {
        for (int i = 0; i < count; ++i)
            flight.tick();
    }
    const FlightState& state() const { return flight.state(); }

    ScriptedRandom random;
    RecordingSurface window;
    Flight flight;
};

} // namespace sommerfugl::testing
