// SPDX-License-Identifier: GPL-3.0-or-later
// The flight: start and restart, the end of the program, and the tick that
// moves the butterfly one step, shapes its height, beats its wings, turns
// it at the far wall and then runs the lesson.
#pragma once

#include "flight_state.h"
#include "form_surface.h"
#include "random_source.h"

namespace sommerfugl {

class Flight {
public:
    Flight(FormSurface& surface, RandomSource& random);

    // Puts the window into its starting state; the wing phase is kept.
    void restart();
    // Stops the timer and ends the program.
    void quit();
    // One step of the flight and the lesson.
    void tick();

    // Goes to a sentence of the lesson, 1 to sentenceCount, or to the
    // farewell, farewellNumber: the window shows what a flight left alone
    // since the program's start shows on the first tick of it, and the
    // flight goes on from there as that one does, with the same heights,
    // wing beat and pace. The period is set afresh, as at Start.
    void goToSentence(int number);
    // From the sentence on show to the coming one, or back to the one
    // before it (between two sentences: to the one just gone).
    void nextSentence();
    void previousSentence();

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
