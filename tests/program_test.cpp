// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the program can reach a display before it starts the toolkit.
#include "display_opening.h"

#include <gtest/gtest.h>

#include <vector>

// Feeds each row of the table to displayConfigured as argc, argv and the platform, display and
// wayland strings, and checks the answer against the row's expected verdict.
TEST(DisplayCheck, NeedsAPlatformOrADisplay)
{
    struct Case {
        std::vector<const char*> argv;
        const char* platform;
        const char* display;
        const char* wayland;
        bool configured;
    };
    // Empty strings count as unset (second row). The platform name configures only as the value
    // after a "-platform" flag; the same word alone in argv (last row) does not.
    const std::vector<Case> cases{
        {{"sommerfugl"}, nullptr, nullptr, nullptr, false},
        {{"sommerfugl"}, "", "", "", false},
        {{"sommerfugl"}, nullptr, ":0", nullptr, true},
        {{"sommerfugl"}, nullptr, nullptr, "wayland-0", true},
        {{"sommerfugl"}, "offscreen", nullptr, nullptr, true},
        {{"sommerfugl", "-platform", "offscreen"}, nullptr, nullptr, nullptr, true},
        {{"sommerfugl", "offscreen"}, nullptr, nullptr, nullptr, false},
    };
    // On failure the message shows argc and the display, with "-" for a null display.
    for (const Case& c : cases)
        EXPECT_EQ(sommerfugl::displayConfigured(static_cast<int>(c.argv.size()), c.argv.data(), c.platform, c.display,
                                                c.wayland),
                  c.configured)
            << c.argv.size() << " " << (c.display ? c.display : "-");
}
