// SPDX-License-Identifier: GPL-3.0-or-later
// sommerfugl-trace: flies the flight on a recording window and prints the
// state after every tick as tab-separated text.
#pragma once

#include "flight_state.h"
#include "random_source.h"
#include "recording_surface.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace sommerfugl {

inline constexpr std::int64_t maxTraceTicks = 10'000'000;
inline constexpr std::int64_t defaultTraceTicks = 1600;

// A whole number of ticks in range, or nothing.
std::optional<std::int64_t> parseTicks(std::string_view text);

// A row's fields after its tick and time: what the window shows and the
// direction, tab-separated.
std::string traceFields(const RecordingSurface& window, const FlightState& state);

// The header and rows 0 to ticks.
void writeTrace(std::ostream& out, std::int64_t ticks, RandomSource& random);

// The whole command: arguments, errors (exit status 2) and output.
int traceMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace sommerfugl
