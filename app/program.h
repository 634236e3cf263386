// SPDX-License-Identifier: GPL-3.0-or-later
// The program: one window, the flight that drives it, and the wiring of
// the window's events (Start, Slutt, the timer, the keys that go from
// sentence to sentence) to the flight.
#pragma once

#include "flight.h"
#include "foreign_close.h"
#include "form_window.h"
#include "random_source.h"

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
    UnseededRandom random_;
    FormWindow window_;
    Flight flight_;
    // A window destroyed by another program ends the program as Slutt does.
    ForeignDestroyWatch destroyWatch_;
};

} // namespace sommerfugl
