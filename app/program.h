// SPDX-License-Identifier: GPL-3.0-or-later
// The program: one window, the flight that drives it, practice beside the
// flight, and the wiring of the window's events (Start, Slutt, the timer,
// the keys and buttons that go from sentence to sentence, Øv and the
// answers) to the flight and practice.
#pragma once

#include "flight.h"
#include "foreign_close.h"
#include "form_window.h"
#include "practice_session.h"
#include "random_source.h"

#include <functional>

namespace sommerfugl {

class Program {
public:
    Program();

    // The load event: puts the window into its starting state before it is first shown.
    void load();
    // Loads and shows the window.
    void show();

    FormWindow& window() { return window_; }
    Flight& flight() { return flight_; }

private:
    // A step of the lesson: practice hears of it, and the window is told
    // what practice then has to say.
    void stepped(const std::function<void()>& step, bool jumped);

    UnseededRandom random_;
    FormWindow window_;
    Flight flight_;
    practice::PracticeSession practice_;
    // A window destroyed by another program ends the program as Slutt does.
    ForeignDestroyWatch destroyWatch_;
};

} // namespace sommerfugl
