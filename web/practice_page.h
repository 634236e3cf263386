// SPDX-License-Identifier: GPL-3.0-or-later
// Practice on the page: the rules of a round (practice.h) applied to the
// flight as it ticks and as the learner goes from sentence to sentence, and
// what the page is told of them: the question, the answer's feedback, and
// at the farewell the score with the sentences missed.
#pragma once

#include "browser_surface.h"
#include "controls.h"
#include "flight_state.h"
#include "practice.h"

namespace sommerfugl::web {

class PracticePage {
public:
    explicit PracticePage(BrowserSurface& surface) : surface_(surface) { }

    // A step of the lesson is over: a tick, or a jump to a sentence (which
    // asks that sentence, where a tick asks only the sentence that comes
    // with it). Hands the step to the page (BrowserSurface::flush), then
    // the question, or the score where the farewell has come.
    void stepped(const FlightState& before, const FlightState& after, bool jumped);
    // The toggle Øv. Off drops a question on show: the flight plays on.
    void setOn(bool on);
    void answer(layout::Case answer);
    // Start: a new round, practice on or off as the learner left it.
    void restart() { round_.reset(); }

private:
    BrowserSurface& surface_;
    practice::PracticeRound round_;
};

} // namespace sommerfugl::web
