// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

#include "colours.h"
#include "controls.h"
#include "flight.h"
#include "lesson_zones.h"
#include "recording_surface.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>

namespace sommerfugl {

std::optional<std::int64_t> parseTicks(std::string_view text)
{
    // Only digits pass, so a sign, a space or an empty string is refused before from_chars, which
    // would take a leading minus.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars fails on a value beyond int64, such as twenty digits, and the range check refuses
    // "10000001".
    if (error != std::errc{} || end != text.data() + text.size() || value > maxTraceTicks)
        return std::nullopt;
    return value;
}

namespace {

// Appends, so that the trace's rows reuse one buffer.
void appendFields(std::string& line, const RecordingSurface& window, const FlightState& state)
{
    // Two %.9g numbers, two ints and four tabs fit well within 96 bytes, and snprintf truncates
    // rather than overruns.
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%.9g\t%.9g\t%d\t%d\t", static_cast<double>(window.imageLeft()),
                  static_cast<double>(window.imageTop()), window.frameNumber(), window.timerInterval());
    line.append(numbers);
    line.append(state.retning);
    line.push_back('\t');
    line.append(window.caption(Label::lblMelding));
    line.push_back('\t');
    line.append(hexColour(window.backColour(Label::lblMelding)));
    line.push_back('\t');
    // The lit column lists name=colour pairs, separated by commas, for highlighted labels whose
    // background is not neutral; when none is lit, the field is empty.
    bool first = true;
    for (Label label : highlightSet) {
        const Colour colour = window.backColour(label);
        if (colour == clrNeutral)
            continue;
        if (!first)
            line.push_back(',');
        first = false;
        line.append(layout::labelName(label));
        line.push_back('=');
        line.append(hexColour(colour));
    }
}

void writeRow(std::string& line, std::int64_t tick, std::int64_t ms, const RecordingSurface& window,
              const FlightState& state)
{
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%lld\t%lld\t", static_cast<long long>(tick), static_cast<long long>(ms));
    // assign, not append, drops the previous row's text but keeps the buffer's capacity.
    line.assign(numbers);
    appendFields(line, window, state);
    line.push_back('\n');
}

} // namespace

std::string traceFields(const RecordingSurface& window, const FlightState& state)
{
    std::string line;
    appendFields(line, window, state);
    return line;
}

void writeTrace(std::ostream& out, std::int64_t ticks, RandomSource& random)
{
    RecordingSurface window;
    Flight flight(window, random);
    // The flight is restarted before row 0, so the first row shows its starting state.
    flight.restart();

    out << "tick\tms\tleft\ttop\tframe\tinterval\tretning\tmessage\tmessage_colour\tlit\n";
    std::string line;
    std::int64_t ms = 0;
    writeRow(line, 0, ms, window, flight.state());
    out << line;
    // The rows after row 0 make ticks+1 data rows; 0 ticks prints the header and row 0 only.
    for (std::int64_t tick = 1; tick <= ticks; ++tick) {
        // Read before tick(), so a tick that changes the period moves only later rows: with 50
        // then 100, row 1 is at 50 ms and row 2 at 150 ms.
        ms += flight.state().tickInterval; // the period in force when this tick fires
        flight.tick();
        writeRow(line, tick, ms, window, flight.state());
        out << line;
    }
}

int traceMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    const std::string range = "TICKS must be a whole number from 0 to " + std::to_string(maxTraceTicks);
    std::int64_t ticks = defaultTraceTicks;
    // With no argument, defaultTraceTicks is used.
    if (argc > 2) {
        err << "sommerfugl-trace: unexpected argument '" << argv[2] << "': takes at most one argument, " << range
            << "\n";
        return 2;
    }
    if (argc == 2) {
        const auto parsed = parseTicks(argv[1]);
        if (!parsed) {
            err << "sommerfugl-trace: bad argument '" << argv[1] << "': " << range << "\n";
            return 2;
        }
        ticks = *parsed;
    }
    UnseededRandom random;
    writeTrace(out, ticks, random);
    // The flush comes before the test, so a buffered write error gives exit status 1.
    out.flush();
    return out ? 0 : 1;
}

} // namespace sommerfugl
