// SPDX-License-Identifier: GPL-3.0-or-later
// A window that only keeps what it would show: where a flight is flown
// ahead unseen, so that the real window can then be shown the outcome in
// one go.
#pragma once

#include "form_surface.h"
#include "lesson_colours.h"
#include "lesson_zones.h"

#include <array>
#include <string>
#include <string_view>

namespace sommerfugl {

class ShownState final : public FormSurface {
public:
    // The window's position on the screen stays where the user has it.
    void setWindowTop(int) override { }
    void setImageLeft(float twips) override { left_ = twips; }
    void setImageTop(float twips) override { top_ = twips; }
    void showFrame(Frame frame) override { frame_ = frame; }
    void setCaption(Label label, std::string_view text) override
    {
        if (label == Label::lblMelding)
            message_.assign(text);
    }
    void setBackColour(Label label, Colour colour) override { colours_[labelIndex(label)] = colour; }
    void setTimerInterval(int milliseconds) override { interval_ = milliseconds; }
    void endProgram() override { }

    // Writes it all on a window, the message before its colours and the
    // chart, as the lesson does.
    void showOn(FormSurface& window) const
    {
        window.setImageLeft(left_);
        window.setImageTop(top_);
        if (frame_ != Frame{})
            window.showFrame(frame_);
        window.setTimerInterval(interval_);
        window.setCaption(Label::lblMelding, message_);
        window.setBackColour(Label::lblMelding, colours_[labelIndex(Label::lblMelding)]);
        for (Label label : highlightSet)
            window.setBackColour(label, colours_[labelIndex(label)]);
    }

private:
    float left_ = designLeft;
    float top_ = designTop;
    Frame frame_{}; // none until the first tick
    int interval_ = 0;
    std::string message_;
    std::array<Colour, labelCount> colours_ = [] {
        std::array<Colour, labelCount> all{};
        all.fill(clrNeutral);
        return all;
    }();
};

} // namespace sommerfugl
