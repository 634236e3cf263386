// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the lesson, as 0x00BBGGRR values.
#pragma once

#include "form_surface.h"

namespace sommerfugl {

inline constexpr Colour clrNeutral = 0x00C0FFFF;   // light yellow: unlit label, message at rest
inline constexpr Colour clrDativ = 0x00C0FFC0;     // light green: a place where something is
inline constexpr Colour clrAkkusativ = 0x00C0C0FF; // light pink: movement to a place

} // namespace sommerfugl
