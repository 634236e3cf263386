// SPDX-License-Identifier: GPL-3.0-or-later
// A window that only records: it keeps what a real window would show after
// each operation, and optionally an ordered log of the operations, so that
// tests and the trace tool can run the flight with no display.
#pragma once

#include "form_surface.h"

#include <array>
#include <string>
#include <vector>

namespace sommerfugl {

class RecordingSurface final : public FormSurface {
public:
    enum class Log { Off, Keep };

    explicit RecordingSurface(Log log = Log::Off);

    void setWindowTop(int twips) override;
    void setImageLeft(float twips) override;
    void setImageTop(float twips) override;
    void showFrame(Frame frame) override;
    void setCaption(Label label, std::string_view text) override;
    void setBackColour(Label label, Colour colour) override;
    void setTimerInterval(int milliseconds) override;
    void endProgram() override;

    // What the window shows now.
    int windowTop() const { return windowTop_; }
    float imageLeft() const { return imageLeft_; }
    float imageTop() const { return imageTop_; }
    int frameNumber() const { return frame_; } // 1 to 4; 0 before the first frame
    int timerInterval() const { return timerInterval_; }
    bool ended() const { return ended_; }
    const std::string& caption(Label label) const { return captions_[labelIndex(label)]; }
    Colour backColour(Label label) const { return colours_[labelIndex(label)]; }

    // The operations in the order they came, one line each, for example
    // "top 4500", "frame imgFly2", "colour lblIn C0C0FF". Empty with Log::Off.
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }

private:
    void record(std::string line); // only called with the log kept

    bool keepLog_;
    int windowTop_ = 450; // somewhere below the top edge until moved
    float imageLeft_ = designLeft;
    float imageTop_ = designTop;
    int frame_ = 0;
    int timerInterval_ = 0;
    bool ended_ = false;
    std::array<std::string, labelCount> captions_{};
    std::array<Colour, labelCount> colours_{};
    std::vector<std::string> log_;
};

std::string hexColour(Colour colour); // six uppercase hex digits, BBGGRR
std::string twipText(float twips);    // reads back to the same float

} // namespace sommerfugl
