// SPDX-License-Identifier: GPL-3.0-or-later
// The butterfly's state: position of the image, direction, wing beat and
// the timer period.
#pragma once

#include "form_surface.h"

#include <string_view>

namespace sommerfugl {

// The two directions, compared as exact text.
inline constexpr std::string_view retningHoyre = "Høyre";     // outbound, towards the far wall
inline constexpr std::string_view retningVenstre = "Venstre"; // return, towards the window

// The direction word, read once per tick, so that the lesson's fifteen
// zones compare a small value rather than text.
enum class Heading : unsigned char { None, Outbound, Return };

constexpr Heading headingOf(std::string_view retning)
{
    if (retning == retningHoyre)
        return Heading::Outbound;
    if (retning == retningVenstre)
        return Heading::Return;
    return Heading::None;
}

struct FlightState {
    float left = designLeft;       // twips, left edge of the butterfly image
    float top = designTop;         // twips, top edge; larger is lower
    std::string_view retning = {}; // empty until the first restart
    bool wingPhase = false;        // which frame of the direction shows next; never reset
    int tickInterval = 0;          // timer period in ms; 0 until the first restart
};

} // namespace sommerfugl
