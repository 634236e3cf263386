// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the display: what the program says when there is none to open.
#pragma once

#include <string>
#include <string_view>

namespace sommerfugl {

// Whether a display can be reached at all: a platform chosen by the
// environment or the command line, or an X11 or Wayland display named.
bool displayConfigured(int argc, const char* const* argv, const char* qpaPlatform, const char* display,
                       const char* waylandDisplay);

// The line printed when no display is named at all.
std::string noDisplayLine();
// The line printed when the display named cannot be opened: no server
// answers there, or it refuses the program.
std::string unopenedDisplayLine(std::string_view display);

// Watches the toolkit while it opens its display, from construction until
// opened() (or destruction). What the toolkit reports meanwhile is held back
// and passed on once the display is open. If the toolkit cannot start at
// all, it would abort with a hint to reinstall the program and leave a core
// file; instead the program prints one line that says what failed and ends
// with status 1.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    // The toolkit has started: passes on what it reported and stops watching.
    void opened();

private:
    bool watching_ = true;
};

} // namespace sommerfugl
