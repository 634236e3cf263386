// SPDX-License-Identifier: GPL-3.0-or-later
// The window operations the flight logic relies on. The logic never draws;
// it sets positions, frames, captions, colours and the timer period through
// this interface, and a window (or a recorder) carries them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sommerfugl {

// 0x00BBGGRR: red in the low byte, blue in the third.
using Colour = std::uint32_t;

// The labels whose caption or background the lesson writes: the 23 chart
// labels that light up, in chart order, and the message box.
// clang-format off
enum class Label : std::uint8_t {
    lblAn, lblAuf, lblHinter, lblIn, lblNeben, lblÜber, lblUnter, lblVor, lblZwischen,
    lblM, lblF, lblN, lblPl,
    lblBall, lblStuhl, lblTisch, lblDecke, lblVase, lblWand, lblBuch, lblFenster, lblZimmer, lblBilder,
    lblMelding,
};
// clang-format on

// The message box comes last, so the labels before it are the chart's.
inline constexpr std::size_t labelCount = static_cast<std::size_t>(Label::lblMelding) + 1;

constexpr std::size_t labelIndex(Label label) { return static_cast<std::size_t>(label); }

// Where the butterfly image stands on the window as designed, before the
// flight first moves it (twips).
inline constexpr int designLeft = 120;
inline constexpr int designTop = 120;

// The four butterfly pictures: spread right, folded right, folded left, spread left.
enum class Frame : std::uint8_t { imgFly1 = 1, imgFly2, imgFly3, imgFly4 };

class FormSurface {
public:
    virtual ~FormSurface() = default;

    // Moves the window to the given screen top (twips); left and size stay.
    virtual void setWindowTop(int twips) = 0;
    // Moves the butterfly horizontally; top, size and picture stay.
    virtual void setImageLeft(float twips) = 0;
    // Moves the butterfly vertically; left, size and picture stay.
    virtual void setImageTop(float twips) = 0;
    // Shows a frame at its natural size, top-left corner unchanged.
    virtual void showFrame(Frame frame) = 0;
    virtual void setCaption(Label label, std::string_view text) = 0;
    virtual void setBackColour(Label label, Colour colour) = 0;
    // Period of the flight timer for the following ticks; 0 stops it.
    virtual void setTimerInterval(int milliseconds) = 0;
    // Ends the program at once.
    virtual void endProgram() = 0;
};

} // namespace sommerfugl
