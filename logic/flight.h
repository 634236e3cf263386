// SPDX-License-Identifier: GPL-3.0-or-later
// The flight: start and restart, the end of the program, and the tick that
// moves the butterfly one step, shapes its height, beats its wings, turns
// it at the far wall and then runs the lesson.
#pragma once

#include "flight_state.h"
#include "form_surface.h"
#include "random_source.h"

namespace sommerfugl {

// The direction word, read once per tick, so that the lesson's fifteen
// zones compare a small value rather than text.
enum class Heading : unsigned char { None, Outbound, Return };

class Flight {
public:
    Flight(FormSurface& surface, RandomSource& random);

    // Puts the window into its starting state; the wing phase is kept.
    void restart();
    // Stops the timer and ends the program.
    void quit();
    // One step of the flight and the lesson.
    void tick();

    const FlightState& state() const { return state_; }

private:
    void applyOutboundHeights();
    void applyReturnHeights();
    void applyLessonZones(Heading heading);
    void setTop(float top);
    float randomHeight(int base);
    void showNextFrame(Frame whenSet, Frame whenClear);

    FormSurface& surface_;
    RandomSource& random_;
    FlightState state_;
};

} // namespace sommerfugl
