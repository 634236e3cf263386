// SPDX-License-Identifier: GPL-3.0-or-later
// Where the flight's random heights come from. The program uses one
// generator that it never seeds, so every run flies the same path; tests
// inject their own values. A learner who goes to a sentence meets the
// flight as it is when left alone from the program's start, so the
// generator can go back to its start, and the heights drawn from there on
// are those of that flight.
#pragma once

#include <random>

namespace sommerfugl {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value r with 0 <= r < 1.
    virtual float nextUniform() = 0;
    // Back to the program's start: the next value is the first it drew.
    virtual void rewind() = 0;
};

// The Mersenne Twister's output sequence is fixed by the C++ standard, and
// a whole number of 24 bits divided by 2^24 is exact in a float, so every
// machine and compiler draws the same values and r never reaches 1.
class UnseededRandom final : public RandomSource {
public:
    float nextUniform() override
    {
        const auto bits = static_cast<std::uint32_t>(engine_() >> 8);
        return static_cast<float>(bits) / 16777216.0f;
    }
    void rewind() override { engine_ = std::mt19937{}; }

private:
    std::mt19937 engine_; // default state on purpose: never seeded
};

} // namespace sommerfugl
