// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser_surface.h"

#include "colours.h"
#include "controls.h"
#include "drawings.h"
#include "spoken.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// ---- The page's side (page.js defines `page`).

EM_JS(void, js_setClientSize, (int width, int height), { page.setClientSize(width, height); });
EM_JS(void, js_addControl,
      (const char* element, int elementLength, const char* name, int nameLength, const char* caption, int captionLength,
       const char* spokenName, int spokenNameLength, int left, int top, int width, int height, int fontPixels,
       int boxed, int centred, int fill, const char* caseName, int caseNameLength, int german, int lesson),
      {
          page.addControl(UTF8ToString(element, elementLength), UTF8ToString(name, nameLength),
                          UTF8ToString(caption, captionLength), UTF8ToString(spokenName, spokenNameLength), left, top,
                          width, height, fontPixels, boxed, centred, fill, UTF8ToString(caseName, caseNameLength),
                          german, lesson);
      });
EM_JS(void, js_putPicture, (int which, int width, int height, const std::uint8_t* rgba),
      { page.putPicture(which, width, height, HEAPU8.subarray(rgba, rgba + width * height * 4)); });
EM_JS(void, js_scrollToTop, (), { page.scrollToTop(); });
EM_JS(void, js_moveButterfly, (int left, int top), { page.moveButterfly(left, top); });
EM_JS(void, js_showFrame, (int frame), { page.showFrame(frame); });
EM_JS(void, js_setColour, (int lesson, int colour, const char* caseName, int caseNameLength),
      { page.setColour(lesson, colour, UTF8ToString(caseName, caseNameLength)); });
EM_JS(void, js_setMessage, (const char* text, int length, const char* caseName, int caseNameLength),
      { page.setMessage(UTF8ToString(text, length), UTF8ToString(caseName, caseNameLength)); });
EM_JS(void, js_end, (), { page.end(); });

namespace sommerfugl::web {

namespace {

// What the page makes of a control: a button, the message box, the
// butterfly's image, or a label of the chart.
std::string_view elementOf(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::StartButton: return "start";
    case layout::Kind::EndButton: return "end";
    case layout::Kind::Message: return "message";
    case layout::Kind::Butterfly: return "butterfly";
    case layout::Kind::Preposition:
    case layout::Kind::CaseHeading:
    case layout::Kind::Article:
    case layout::Kind::GenderHeading:
    case layout::Kind::Noun: break;
    }
    return "label";
}

// The chart's German words and the message's sentences are read in German;
// the rest of the window (buttons, case and gender headings) in Norwegian.
bool isGerman(layout::Kind kind)
{
    using enum layout::Kind;
    return kind == Message || kind == Preposition || kind == Article || kind == Noun;
}

int length(std::string_view text) { return static_cast<int>(text.size()); }

// The canvas's rows from first to before last, as the page's pixels (RGBA).
void toRgba(const pictures::Canvas& canvas, int first, int last, std::vector<std::uint8_t>& rgba)
{
    std::size_t at = static_cast<std::size_t>(first * canvas.width()) * 4;
    for (int y = first; y < last; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const pictures::Rgb p = canvas.pixel(x, y);
            rgba[at++] = static_cast<std::uint8_t>(p.r);
            rgba[at++] = static_cast<std::uint8_t>(p.g);
            rgba[at++] = static_cast<std::uint8_t>(p.b);
            rgba[at++] = 255;
        }
}

std::vector<std::uint8_t> rgbaSized(const pictures::Canvas& canvas)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(canvas.width() * canvas.height()) * 4);
}

void putPicture(int which, const pictures::Canvas& canvas)
{
    std::vector<std::uint8_t> rgba = rgbaSized(canvas);
    toRgba(canvas, 0, canvas.height(), rgba);
    js_putPicture(which, canvas.width(), canvas.height(), rgba.data());
}

double toMilliseconds(TickSchedule::Time time) { return std::chrono::duration<double, std::milli>(time).count(); }

} // namespace

bool drawPictureStep(int step)
{
    constexpr int frameSteps = 4;
    // The room's pixels are made ready for the page a band of rows at a time.
    constexpr int roomBands = 4;
    static std::optional<pictures::Canvas> room; // while it is being drawn
    static std::vector<std::uint8_t> roomRgba;
    if (step >= 0 && step < frameSteps) {
        putPicture(step + 1, pictures::drawFrame(step + 1));
        return true;
    }
    const int part = step - frameSteps;
    if (part == 0)
        room = pictures::sceneGround();
    if (part >= 0 && part < pictures::scenePartCount) {
        pictures::drawScenePart(*room, part);
        return true;
    }
    const int band = part - pictures::scenePartCount;
    if (band < 0 || band > roomBands || !room)
        return false;
    if (band < roomBands) {
        if (band == 0)
            roomRgba = rgbaSized(*room);
        const int rows = (room->height() + roomBands - 1) / roomBands;
        toRgba(*room, band * rows, std::min(room->height(), (band + 1) * rows), roomRgba);
        return true;
    }
    js_putPicture(0, room->width(), room->height(), roomRgba.data());
    room.reset();
    roomRgba = {};
    return false;
}

BrowserSurface::BrowserSurface()
{
    js_setClientSize(layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::clientHeight));
    for (const layout::Control& control : layout::controls) {
        const layout::PixelRect place = layout::pixelRect(control);
        const Colour fill = layout::fillColour(control.fill);
        const std::string_view element = elementOf(control.kind);
        const std::string spokenName = spoken::articleName(control.name, control.caption);
        const std::string_view caseName = spoken::caseWord(fill);
        js_addControl(element.data(), length(element), control.name.data(), length(control.name),
                      control.caption.data(), length(control.caption), spokenName.data(), length(spokenName),
                      place.left, place.top, place.width(), place.height(), static_cast<int>(control.font),
                      control.edge == layout::Edge::Box, control.align == layout::Align::Centre, static_cast<int>(fill),
                      caseName.data(), length(caseName), isGerman(control.kind),
                      control.lesson ? static_cast<int>(labelIndex(*control.lesson)) : -1);
        if (control.lesson)
            colours_[labelIndex(*control.lesson)] = fill;
        if (control.kind == layout::Kind::Butterfly) {
            imageLeft_ = static_cast<float>(control.left);
            imageTop_ = static_cast<float>(control.top);
        }
    }
    placeButterfly();
}

void BrowserSurface::setWindowTop(int) { js_scrollToTop(); }

void BrowserSurface::placeButterfly()
{
    const int left = layout::pixelEdge(imageLeft_);
    const int top = layout::pixelEdge(imageTop_);
    if (left == shownLeft_ && top == shownTop_)
        return;
    shownLeft_ = left;
    shownTop_ = top;
    js_moveButterfly(left, top);
}

void BrowserSurface::setImageLeft(float twips)
{
    imageLeft_ = twips;
    placeButterfly();
}

void BrowserSurface::setImageTop(float twips)
{
    imageTop_ = twips;
    placeButterfly();
}

void BrowserSurface::showFrame(Frame frame)
{
    const int number = static_cast<int>(frame);
    if (number == frame_)
        return;
    frame_ = number;
    js_showFrame(number);
}

void BrowserSurface::setCaption(Label label, std::string_view text)
{
    // Of the labels the lesson writes, only the message box changes its caption.
    if (label != Label::lblMelding || text == message_)
        return;
    message_.assign(text);
    messageDirty_ = true;
}

void BrowserSurface::setBackColour(Label label, Colour colour)
{
    Colour& shown = colours_[labelIndex(label)];
    if (shown == colour)
        return;
    shown = colour;
    const std::string_view caseName = spoken::caseWord(colour);
    js_setColour(static_cast<int>(labelIndex(label)), static_cast<int>(colour), caseName.data(), length(caseName));
    if (label == Label::lblMelding)
        messageDirty_ = true; // the case that the message is spoken with
}

void BrowserSurface::flushMessage()
{
    if (!messageDirty_)
        return;
    messageDirty_ = false;
    const std::string_view caseName = spoken::caseWord(colours_[labelIndex(Label::lblMelding)]);
    js_setMessage(message_.data(), length(message_), caseName.data(), length(caseName));
}

void BrowserSurface::setTimerInterval(int milliseconds)
{
    schedule_.setInterval(now_, TickSchedule::Period(milliseconds));
}

void BrowserSurface::endProgram()
{
    schedule_.stop();
    ended_ = true;
    js_end();
}

void BrowserSurface::beginTick() { schedule_.fired(now_); }

double BrowserSurface::endTick()
{
    schedule_.ticked();
    return nextDue();
}

double BrowserSurface::nextDue() const { return schedule_.running() ? toMilliseconds(schedule_.due()) : -1; }

} // namespace sommerfugl::web
