// SPDX-License-Identifier: GPL-3.0-or-later
// What the window has on show, kept once for the desktop and the page: the
// butterfly's place and frame, the labels' captions and colours, and the
// sentence in the message box. A front end hands it the flight's window
// operations and is told only what changes on screen: the lesson writes the
// same sentence and colours on every tick of its zone, and the butterfly
// moves by less than a pixel on many ticks.
//
// It also decides when the message box is announced: once per sentence,
// with its case, when the lesson's step is over (the lesson paints the case
// just after writing the text). Emptying the box between sentences is
// shown and never said, so the first sentence is heard again after Start.
#pragma once

#include "colours.h"
#include "controls.h"
#include "form_surface.h"
#include "spoken.h"
#include "spoken_sentences.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sommerfugl {

// A point on the window, in pixels.
struct PixelPoint {
    int left = 0;
    int top = 0;
    friend constexpr bool operator==(PixelPoint, PixelPoint) = default;
};

// The message box as a lesson's step has left it.
struct MessageNews {
    std::string text;          // as shown
    std::string_view caseName; // the case it is painted in; empty when none
    std::string spoken;        // as a German speaker says it; empty with the text
    bool announce = false;     // said now; an emptied box is only shown
};

class WindowOnShow {
public:
    // The window as the table of controls builds it, with no frame of the
    // butterfly shown yet.
    WindowOnShow()
    {
        for (const layout::Control& control : layout::controls) {
            if (control.kind == layout::Kind::Butterfly) {
                imageLeft_ = static_cast<float>(control.left);
                imageTop_ = static_cast<float>(control.top);
            }
            if (control.lesson) {
                captions_[labelIndex(*control.lesson)] = control.caption;
                colours_[labelIndex(*control.lesson)] = layout::fillColour(control.fill);
            }
        }
        butterfly_ = pixelsOf(imageLeft_, imageTop_);
        heardText_ = captions_[labelIndex(Label::lblMelding)];
        heardColour_ = colours_[labelIndex(Label::lblMelding)];
    }

    // The butterfly moved, in twips: whether it now stands on another pixel.
    bool setImageLeft(float twips)
    {
        imageLeft_ = twips;
        return placeButterfly();
    }
    bool setImageTop(float twips)
    {
        imageTop_ = twips;
        return placeButterfly();
    }
    PixelPoint butterfly() const { return butterfly_; }

    // Whether the frame is another than the one on show.
    bool showFrame(Frame frame)
    {
        if (frame_ == frame)
            return false;
        frame_ = frame;
        return true;
    }
    std::optional<Frame> frame() const { return frame_; }

    // Whether the caption or colour differs from the one on show.
    bool setCaption(Label label, std::string_view text)
    {
        std::string& shown = captions_[labelIndex(label)];
        if (shown == text)
            return false;
        shown.assign(text);
        return true;
    }
    bool setBackColour(Label label, Colour colour)
    {
        Colour& shown = colours_[labelIndex(label)];
        if (shown == colour)
            return false;
        shown = colour;
        return true;
    }
    const std::string& caption(Label label) const { return captions_[labelIndex(label)]; }
    Colour colour(Label label) const { return colours_[labelIndex(label)]; }

    // The lesson's step is over: the message box as it now stands, if its
    // sentence or its case differs from what the step before left, or if a
    // sentence is to be said again. Nothing when all is as before, so that a
    // sentence rewritten on every tick of its zone is heard once.
    std::optional<MessageNews> endOfStep()
    {
        const std::string& text = caption(Label::lblMelding);
        const Colour colour = this->colour(Label::lblMelding);
        const bool again = std::exchange(sayAgain_, false) && !text.empty();
        if (!again && text == heardText_ && colour == heardColour_)
            return std::nullopt;
        heardText_ = text;
        heardColour_ = colour;
        return MessageNews{text, spoken::caseWord(colour), std::string(spoken::spokenForm(text)), !text.empty()};
    }

    // The sentence that the next step leaves in the message box is said even
    // if it is the one already heard (as when the learner asks for the
    // sentence on show). Holds until the next endOfStep.
    void sayAgain() { sayAgain_ = true; }

private:
    static PixelPoint pixelsOf(float left, float top) { return {layout::pixelEdge(left), layout::pixelEdge(top)}; }

    bool placeButterfly()
    {
        const PixelPoint at = pixelsOf(imageLeft_, imageTop_);
        if (at == butterfly_)
            return false;
        butterfly_ = at;
        return true;
    }

    float imageLeft_ = designLeft;
    float imageTop_ = designTop;
    PixelPoint butterfly_;
    std::optional<Frame> frame_;
    std::array<std::string, labelCount> captions_;
    std::array<Colour, labelCount> colours_{};
    // The message box as the last step left it, announced or emptied.
    std::string heardText_;
    Colour heardColour_ = 0;
    bool sayAgain_ = false;
};

} // namespace sommerfugl
