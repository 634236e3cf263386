// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser_surface.h"

#include "chart_blocks.h"
#include "colours.h"
#include "controls.h"
#include "drawings.h"
#include "json_fields.h"
#include "lesson_zones.h"
#include "spoken.h"
#include "spoken_sentences.h"
#include "words.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// ---- The page's side (page.js defines `page`). A row of a table reaches
// the page as one object with its fields named (json_fields.h).

EM_JS(void, js_setWords, (const char* json, int length), { page.setWords(JSON.parse(UTF8ToString(json, length))); });
EM_JS(void, js_setClientSize, (int width, int height), { page.setClientSize(width, height); });
EM_JS(void, js_addBlock, (const char* json, int length), { page.addBlock(JSON.parse(UTF8ToString(json, length))); });
EM_JS(void, js_addControl, (const char* json, int length),
      { page.addControl(JSON.parse(UTF8ToString(json, length))); });
// Rows top to top + rows of a picture of width x height; the page sees the
// program's memory in place, without a copy.
EM_JS(void, js_putRows, (int which, int width, int height, int top, int rows, const std::uint8_t* rgba),
      { page.putRows(which, width, height, top, rows, new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rows * 4)); });
EM_JS(void, js_scrollToTop, (), { page.scrollToTop(); });
EM_JS(void, js_moveButterfly, (int left, int top), { page.moveButterfly(left, top); });
EM_JS(void, js_showFrame, (int frame), { page.showFrame(frame); });
EM_JS(void, js_setColour, (int lesson, int colour, const char* caseName, int caseNameLength),
      { page.setColour(lesson, colour, UTF8ToString(caseName, caseNameLength)); });
EM_JS(void, js_setMessage,
      (const char* text, int length, const char* caseName, int caseNameLength, const char* spoken, int spokenLength), {
          page.setMessage(UTF8ToString(text, length), UTF8ToString(caseName, caseNameLength),
                          UTF8ToString(spoken, spokenLength));
      });
EM_JS(void, js_end, (), { page.end(); });

namespace sommerfugl::web {

namespace {

int length(std::string_view text) { return static_cast<int>(text.size()); }

// What the page calls each kind of control and each block.
std::string_view kindName(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::StartButton: return "start";
    case layout::Kind::EndButton: return "end";
    case layout::Kind::Message: return "message";
    case layout::Kind::Preposition: return "preposition";
    case layout::Kind::CaseHeading: return "caseHeading";
    case layout::Kind::Article: return "article";
    case layout::Kind::GenderHeading: return "genderHeading";
    case layout::Kind::Noun: return "noun";
    case layout::Kind::Butterfly: break;
    }
    return "butterfly";
}

std::string_view blockName(layout::Block block)
{
    switch (block) {
    case layout::Block::Panel: return "panel";
    case layout::Block::Prepositions: return "prepositions";
    case layout::Block::Cases: return "cases";
    case layout::Block::Articles: return "articles";
    case layout::Block::Genders: return "genders";
    case layout::Block::Nouns: return "nouns";
    case layout::Block::Room: break;
    }
    return "room";
}

// The name a screen reader gives a block that is a list or a table.
std::string_view blockSpokenName(layout::Block block)
{
    switch (block) {
    case layout::Block::Prepositions: return words::prepositions;
    case layout::Block::Articles: return words::articles;
    case layout::Block::Nouns: return words::nouns;
    default: return {};
    }
}

// What a button does, said after its caption.
std::string_view description(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::StartButton: return words::startDescription;
    case layout::Kind::EndButton: return words::endDescription;
    default: return {};
    }
}

// The chart's German words and the message's sentences are read in German;
// the rest of the window (buttons, case and gender headings, the message
// box's own name) in Norwegian.
bool isGerman(layout::Kind kind)
{
    using enum layout::Kind;
    return kind == Message || kind == Preposition || kind == Article || kind == Noun;
}

void sendWords()
{
    JsonFields()
        .text("pauseCaption", words::pauseCaption)
        .text("resumeCaption", words::resumeCaption)
        .text("pauseDescription", words::pauseDescription)
        .text("paused", words::paused)
        .text("resumed", words::resumed)
        .text("pauseKey", std::string_view(&words::pauseKey, 1))
        .text("readAloudCaption", words::readAloudCaption)
        .text("readAloudDescription", words::readAloudDescription)
        .text("readAloudUnavailable", words::readAloudUnavailable)
        .text("readAloudOn", words::readAloudOn)
        .text("readAloudOff", words::readAloudOff)
        .text("messageAtRest", words::messageAtRest)
        .text("programEnded", words::programEnded)
        .text("butterfly", words::butterfly)
        .text("room", words::room)
        .text("farewell", farewell)
        .sendTo(js_setWords);
}

void sendBlocks()
{
    JsonFields().text("name", blockName(layout::Block::Room)).number("column", -1).sendTo(js_addBlock);
    for (const layout::ChartBlock& row : layout::chartBlocks) {
        JsonFields fields;
        fields.text("name", blockName(row.block)).number("column", row.column);
        if (const std::string_view spokenName = blockSpokenName(row.block); !spokenName.empty())
            fields.text("spokenName", spokenName);
        fields.sendTo(js_addBlock);
    }
}

void sendControl(const layout::Control& control)
{
    using enum layout::Kind;
    const layout::PixelRect place = layout::pixelRect(control);
    JsonFields fields;
    fields.text("kind", kindName(control.kind))
        .text("block", blockName(layout::blockOf(control)))
        .text("name", control.name)
        .number("left", place.left)
        .number("top", place.top);
    // The butterfly's picture shows at its own size, whatever the frame.
    if (control.kind != Butterfly) {
        fields.number("width", place.width()).number("height", place.height());
        const Colour fill = layout::fillColour(control.fill);
        fields.text("caption", control.caption)
            .number("fontPixels", static_cast<int>(control.font))
            .flag("boxed", control.edge == layout::Edge::Box)
            .flag("centred", control.align == layout::Align::Centre)
            .number("fill", static_cast<long>(fill));
        if (layout::isLabel(control.kind))
            fields.flag("german", isGerman(control.kind));
        // An article's case is its row's; any other label lit in a case's
        // colour carries the case.
        if (control.kind == Article)
            fields.text("caseWord", words::caseWord(control.grammaticalCase))
                .text("genderWord", words::genderWord(control.gender));
        else if (layout::isLabel(control.kind))
            fields.text("litCase", spoken::caseWord(fill));
        if (control.lesson)
            fields.number("lesson", static_cast<long>(labelIndex(*control.lesson)));
        if (layout::isButton(control.kind))
            fields.text("description", description(control.kind));
    }
    fields.sendTo(js_addControl);
}

// The canvas's rows from first to before last, as the page's pixels (RGBA).
std::vector<std::uint8_t> toRgba(const pictures::Canvas& canvas, int first, int last)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>((last - first) * canvas.width()) * 4);
    std::size_t at = 0;
    for (int y = first; y < last; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const pictures::Rgb p = canvas.pixel(x, y);
            rgba[at++] = static_cast<std::uint8_t>(p.r);
            rgba[at++] = static_cast<std::uint8_t>(p.g);
            rgba[at++] = static_cast<std::uint8_t>(p.b);
            rgba[at++] = 255;
        }
    return rgba;
}

// Rows first to before last of a picture shown `height` rows high.
void putRows(int which, const pictures::Canvas& canvas, int height, int first, int last)
{
    const std::vector<std::uint8_t> rgba = toRgba(canvas, first, last);
    js_putRows(which, canvas.width(), height, first, last - first, rgba.data());
}

double toMilliseconds(TickSchedule::Time time) { return std::chrono::duration<double, std::milli>(time).count(); }

// The sentence as a German speaker says it, for the screen reader and for
// reading aloud: every spoken form on the page comes from here.
std::string spokenSentence(std::string_view shown) { return std::string(spoken::spokenForm(shown)); }

} // namespace

bool drawPictureStep(int step)
{
    constexpr int frameSteps = 4;
    // The room's pixels go to the page a band of rows at a time.
    constexpr int roomBands = 5;
    static std::optional<pictures::Canvas> room; // while it is being drawn
    if (step >= 0 && step < frameSteps) {
        const pictures::Canvas frame = pictures::drawFrame(step + 1);
        putRows(step + 1, frame, frame.height(), 0, frame.height());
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
    if (band < 0 || band >= roomBands || !room)
        return false;
    // The room's picture runs on under the window's lower edge, which hides
    // it: the page gets it as far as that edge.
    const int height = std::min(room->height(), layout::pixelEdge(layout::clientHeight));
    const int rows = (height + roomBands - 1) / roomBands;
    const int last = std::min(height, (band + 1) * rows);
    putRows(0, *room, height, band * rows, last);
    if (last < height)
        return true;
    room.reset();
    return false;
}

bool buildWindowStep(int step)
{
    constexpr std::size_t controlsPerStep = 14;
    if (step == 0) {
        sendWords();
        js_setClientSize(layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::clientHeight));
        sendBlocks();
        return true;
    }
    const std::size_t first = static_cast<std::size_t>(std::max(step - 1, 0)) * controlsPerStep;
    if (step < 0 || first >= layout::controls.size())
        return false;
    const std::size_t last = std::min(layout::controls.size(), first + controlsPerStep);
    for (std::size_t i = first; i < last; ++i)
        sendControl(layout::controls[i]);
    return last < layout::controls.size();
}

BrowserSurface::BrowserSurface()
{
    for (const layout::Control& control : layout::controls) {
        if (control.lesson)
            colours_[labelIndex(*control.lesson)] = layout::fillColour(control.fill);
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
    const std::string spoken = spokenSentence(message_);
    js_setMessage(message_.data(), length(message_), caseName.data(), length(caseName), spoken.data(), length(spoken));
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
