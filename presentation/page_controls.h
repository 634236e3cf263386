// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own buttons, which the desktop window keeps in its bar: each
// with its caption, what it does, its key, and where it stands. Where the
// whole window shows, a page button stands under it, in the place the row
// gives in twips; where the chart stands apart from the room, every button
// (the window's Start and Slutt first, then these in order) shares the row
// of Start and Slutt, each in a slot of the same width; the buttons that go
// from sentence to sentence stand apart in a row of their own under the
// message, again in slots of the same width.
#pragma once

#include "controls.h"
#include "words.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace sommerfugl::layout {

struct TwipRect {
    int left, top, width, height;
};

struct PageControl {
    std::string_view name;   // the button's id
    std::string_view action; // what the page does when it is pressed
    std::string_view caption;
    std::string_view description;     // said after the caption
    char key;                         // its key, pressed alone; none: '\0'
    TwipRect whole;                   // under the whole window
    int line = 0;                     // apart: 0 in the row of Start and Slutt, 1 in the row under the message
    std::string_view spokenName = {}; // what a screen reader calls it, where more than its caption
};

// In the order of the row, after Start and Slutt. Under the whole window
// they share the row right of practice's panel, in six slots of 1200 twips.
// clang-format off
inline constexpr std::array<PageControl, 6> pageControls{{
    {"cmdPause", "pause", words::pauseCaption, words::pauseDescription, words::pauseKey, {9480, clientHeight, 1200, 495}},
    {"cmdLesOpp", "readAloud", words::readAloudCaption, words::readAloudDescription, words::readAloudKey, {10680, clientHeight, 1200, 495}},
    {"cmdForrige", "previous", words::previousCaption, words::previousDescription, '\0', {4680, clientHeight, 1200, 495}, 1, words::previousName},
    {"cmdNeste", "next", words::nextCaption, words::nextDescription, '\0', {5880, clientHeight, 1200, 495}, 1, words::nextName},
    {"cmdSetninger", "sentences", words::sentencesCaption, words::sentencesDescription, '\0', {7080, clientHeight, 1200, 495}, 1},
    {"cmdOv", "practice", words::practiceCaption, words::practiceDescription, words::practiceKey, {8280, clientHeight, 1200, 495}, 1},
}};
// clang-format on

// The desktop window keeps the page's buttons in a row under itself: it is
// as tall as the window and that row.
inline constexpr int wholeHeight = [] {
    int bottom = clientHeight;
    for (const PageControl& row : pageControls)
        bottom = row.whole.top + row.whole.height > bottom ? row.whole.top + row.whole.height : bottom;
    return bottom;
}();

// The window's buttons, in the row's order.
inline constexpr std::array<Kind, 2> windowButtons{Kind::StartButton, Kind::EndButton};

// How many page buttons stand apart in a row.
constexpr std::size_t pageControlsIn(int line)
{
    std::size_t count = 0;
    for (const PageControl& row : pageControls)
        count += row.line == line ? 1 : 0;
    return count;
}

inline constexpr std::size_t buttonSlots = windowButtons.size() + pageControlsIn(0);

// Slot `slot` of the row of buttons, where the chart stands apart: the row of
// Start and Slutt, shared out evenly.
constexpr TwipRect buttonSlot(std::size_t slot)
{
    const Control& first = theControl(windowButtons.front());
    const Control& last = theControl(windowButtons.back());
    const int width = (last.left + last.width - first.left) / static_cast<int>(buttonSlots);
    return {first.left + static_cast<int>(slot) * width, first.top, width, first.height};
}

// Where page button `index` stands where the chart stands apart: in the row
// of Start and Slutt, or in the row under the message, in the same slots
// (so that the two rows share their columns, and a caption that widens its
// slot widens the one above it too), the last reaching to the row's end.
constexpr TwipRect apartPlace(std::size_t index)
{
    const int line = pageControls[index].line;
    std::size_t before = 0;
    for (std::size_t i = 0; i < index; ++i)
        before += pageControls[i].line == line ? 1 : 0;
    if (line == 0)
        return buttonSlot(windowButtons.size() + before);
    const TwipRect slot = buttonSlot(before);
    const TwipRect end = buttonSlot(buttonSlots - 1);
    const Control& message = theControl(Kind::Message);
    const bool last = before + 1 == pageControlsIn(line);
    return {slot.left, message.top + message.height, last ? end.left + end.width - slot.left : slot.width, slot.height};
}

static_assert(pageControlsIn(1) <= buttonSlots, "the row under the message has a slot for each of its buttons");

// Practice's question, its answers and feedback, and the score with the
// sentences missed: under the whole window, left of the page's buttons,
// growing upwards over the room where it needs more than the row; where the
// chart stands apart, the page's style puts it under the panel of buttons
// and the message, where it scrolls with the chart.
inline constexpr TwipRect practicePanel{0, clientHeight, 4680, 495};

constexpr bool overlap(const TwipRect& a, const TwipRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
           && b.top < a.top + a.height;
}

// A page button's place under the whole window, and practice's, stands
// clear of the window and of every other.
static_assert(
    [] {
        std::array<TwipRect, pageControls.size() + 1> places{};
        for (std::size_t i = 0; i < pageControls.size(); ++i)
            places[i] = pageControls[i].whole;
        places.back() = practicePanel;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const TwipRect& a = places[i];
            if (a.top < clientHeight || a.left < 0 || a.left + a.width > clientWidth)
                return false;
            for (std::size_t j = i + 1; j < places.size(); ++j)
                if (overlap(a, places[j]))
                    return false;
        }
        return true;
    }(),
    "the page's buttons and practice stand under the window, side by side");

} // namespace sommerfugl::layout
