// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording_surface.h"

#include "colours.h"
#include "controls.h"

#include <cstdio>

namespace sommerfugl {

std::string hexColour(Colour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
    return text;
}

std::string twipText(float twips)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(twips));
    return text;
}

RecordingSurface::RecordingSurface(Log log) : keepLog_(log == Log::Keep)
{
    // The chart at design time: every lesson label and the message neutral.
    colours_.fill(clrNeutral);
}

void RecordingSurface::record(std::string line) { log_.push_back(std::move(line)); }

void RecordingSurface::setWindowTop(int twips)
{
    windowTop_ = twips;
    if (keepLog_)
        record("window top " + std::to_string(twips));
}

void RecordingSurface::setImageLeft(float twips)
{
    imageLeft_ = twips;
    if (keepLog_)
        record("left " + twipText(twips));
}

void RecordingSurface::setImageTop(float twips)
{
    imageTop_ = twips;
    if (keepLog_)
        record("top " + twipText(twips));
}

void RecordingSurface::showFrame(Frame frame)
{
    frame_ = static_cast<int>(frame);
    if (keepLog_)
        record("frame imgFly" + std::to_string(frame_));
}

void RecordingSurface::setCaption(Label label, std::string_view text)
{
    captions_[labelIndex(label)].assign(text); // same length again: no allocation
    if (keepLog_)
        record("caption " + std::string(layout::labelName(label)) + " \"" + std::string(text) + "\"");
}

void RecordingSurface::setBackColour(Label label, Colour colour)
{
    colours_[labelIndex(label)] = colour;
    if (keepLog_)
        record("colour " + std::string(layout::labelName(label)) + " " + hexColour(colour));
}

void RecordingSurface::setTimerInterval(int milliseconds)
{
    timerInterval_ = milliseconds;
    if (keepLog_)
        record("interval " + std::to_string(milliseconds));
}

void RecordingSurface::endProgram()
{
    ended_ = true;
    if (keepLog_)
        record("end");
}

} // namespace sommerfugl
