// SPDX-License-Identifier: GPL-3.0-or-later
// Every colour the window shows: the lesson's, and those only the view paints
// (the articles' nominative row and the window's ground), as 0x00BBGGRR values.
#pragma once

#include "lesson_colours.h"

namespace sommerfugl {

inline constexpr Colour clrNominativ = 0x00FFC0C0; // light blue: nominative row of the articles
inline constexpr Colour clrWhite = 0x00FFFFFF;     // window background

constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFFu); }
constexpr int greenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFFu); }
constexpr int blueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFFu); }

} // namespace sommerfugl
