// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser_surface.h"

#include "chart_blocks.h"
#include "colours.h"
#include "controls.h"
#include "drawings.h"
#include "json_fields.h"
#include "lesson_zones.h"
#include "page_controls.h"
#include "spoken.h"
#include "words.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// ---- The page's side (page.js hands its bridge to the program's factory as Module['page']). A row of a table reaches
// the page as one object with its fields named (json_fields.h).

EM_JS(void, js_setWords, (const char* json, int length),
      { Module['page'].setWords(JSON.parse(UTF8ToString(json, length))); });
EM_JS(void, js_setClientSize, (int width, int height), { Module['page'].setClientSize(width, height); });
EM_JS(void, js_addBlock, (const char* json, int length),
      { Module['page'].addBlock(JSON.parse(UTF8ToString(json, length))); });
EM_JS(void, js_addControl, (const char* json, int length),
      { Module['page'].addControl(JSON.parse(UTF8ToString(json, length))); });
// Rows top to top + rows of a picture of width x height; the page sees the
// program's memory in place, without a copy.
EM_JS(void, js_putRows, (int which, int width, int height, int top, int rows, const std::uint8_t* rgba), {
    Module['page'].putRows(which, width, height, top, rows,
                           new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rows * 4));
});
// Everything one event changed, as one record (see the fields in endEvent).
EM_JS(void, js_news, (const char* json, int length), { Module['page'].news(JSON.parse(UTF8ToString(json, length))); });
// {number, text}: a sentence of the lesson as shown, for the list of sentences.
EM_JS(void, js_addSentence, (const char* json, int length),
      { Module['page'].addSentence(JSON.parse(UTF8ToString(json, length))); });

namespace sommerfugl::web {

namespace {

// What the page calls each kind of control: its class, for the page's style.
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

// What the page does when a button of the window is pressed.
std::string_view action(layout::Kind kind) { return kind == layout::Kind::StartButton ? "start" : "end"; }

std::string_view roleName(layout::BlockRole role)
{
    switch (role) {
    case layout::BlockRole::List: return "list";
    case layout::BlockRole::Table: return "table";
    case layout::BlockRole::Group: break;
    }
    return "";
}

// What a control of a block of that role is to a screen reader: an item of
// a list, a cell of a table (in the row of its case).
std::string_view itemRole(layout::BlockRole role)
{
    switch (role) {
    case layout::BlockRole::List: return "listitem";
    case layout::BlockRole::Table: return "cell";
    case layout::BlockRole::Group: break;
    }
    return "";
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
    static constexpr char dativeKey = words::answerKey(layout::Case::Dat);
    static constexpr char accusativeKey = words::answerKey(layout::Case::Akk);
    JsonFields()
        .text("resumeCaption", words::resumeCaption)
        .text("paused", words::paused)
        .text("resumed", words::resumed)
        .text("readAloudUnavailable", words::readAloudUnavailable)
        .text("readAloudOn", words::readAloudOn)
        .text("readAloudOff", words::readAloudOff)
        .text("messageAtRest", words::messageAtRest)
        .text("programEnded", words::programEnded)
        .text("butterfly", words::butterfly)
        .text("room", words::room)
        .text("lessonLanguage", spoken::lessonLanguage)
        .text("learnersLanguage", spoken::learnersLanguage)
        .text("farewell", farewell)
        .text("sentencesCaption", words::sentencesCaption)
        .text("sentencePlacePattern", words::sentencePlacePattern)
        .text("sentenceAddress", words::sentenceAddress)
        .text("practiceQuestion", words::practiceQuestion)
        .text("dative", words::answerCaption(layout::Case::Dat))
        .text("dativeKey", std::string_view(&dativeKey, 1))
        .text("accusative", words::answerCaption(layout::Case::Akk))
        .text("accusativeKey", std::string_view(&accusativeKey, 1))
        .text("scorePattern", words::scorePattern)
        .text("missedHeading", words::missedHeading)
        .text("resumedPattern", words::resumedPattern)
        .text("kindChoice", words::kindChoice)
        .text("kasus", words::kasusCaption)
        .text("artikkel", words::artikkelCaption)
        .sendTo(js_setWords);
}

// The lesson's sentences as shown, in their order, for the list that goes to each.
void sendSentences()
{
    for (std::size_t i = 0; i < lessonZones.size(); ++i)
        JsonFields()
            .number("number", static_cast<long>(i + 1))
            .text("text", lessonZones[i].sentence)
            .sendTo(js_addSentence);
}

void sendBlocks()
{
    for (const layout::ChartBlock& row : layout::windowBlocks) {
        JsonFields fields;
        fields.text("name", row.name).number("column", row.column);
        if (row.column < 0)
            fields.flag("scene", true);
        if (const std::string_view role = roleName(row.role); !role.empty())
            fields.text("role", role);
        if (!row.spokenName.empty())
            fields.text("spokenName", row.spokenName);
        fields.sendTo(js_addBlock);
    }
}

// Where a button stands in the row of buttons where the chart stands apart, in the window's pixels.
void apartFields(JsonFields& fields, const layout::TwipRect& rect)
{
    const layout::PixelRect place = layout::pixelRect(rect.left, rect.top, rect.width, rect.height);
    fields.number("apartLeft", place.left)
        .number("apartTop", place.top)
        .number("apartWidth", place.width())
        .number("apartHeight", place.height());
}

// The slot of a button in the row of buttons where the chart stands apart.
std::size_t buttonSlotOf(layout::Kind kind)
{
    std::size_t slot = 0;
    while (slot + 1 < layout::windowButtons.size() && layout::windowButtons[slot] != kind)
        ++slot;
    return slot;
}

void sendControl(const layout::Control& control)
{
    using enum layout::Kind;
    const layout::PixelRect place = layout::pixelRect(control);
    const layout::ChartBlock& block = layout::blockRow(layout::blockOf(control));
    JsonFields fields;
    fields.text("kind", kindName(control.kind))
        .text("block", block.name)
        .text("name", control.name)
        .number("left", place.left)
        .number("top", place.top);
    if (control.kind == Butterfly) {
        // The butterfly's picture shows at its own size, whatever the frame.
        fields.text("element", "picture");
        fields.sendTo(js_addControl);
        return;
    }
    fields.number("width", place.width()).number("height", place.height());
    const Colour fill = layout::fillColour(control.fill);
    fields.text("caption", control.caption)
        .number("fontPixels", static_cast<int>(control.font))
        .flag("boxed", control.edge == layout::Edge::Box)
        .flag("centred", control.align == layout::Align::Centre);
    if (layout::isButton(control.kind)) {
        fields.text("element", "button")
            .text("action", action(control.kind))
            .text("description", description(control.kind));
        apartFields(fields, layout::buttonSlot(buttonSlotOf(control.kind)));
        fields.sendTo(js_addControl);
        return;
    }
    fields.text("element", "label").number("fill", static_cast<long>(fill)).flag("german", isGerman(control.kind));
    if (control.kind == Message) {
        fields.flag("message", true);
    } else if (const std::string_view role = itemRole(block.role); !role.empty()) {
        fields.text("role", role);
    }
    // An article's case is its row's; any other label lit in a case's
    // colour carries the case.
    if (control.kind == Article)
        fields.text("caseWord", words::caseWord(control.grammaticalCase))
            .text("genderWord", words::genderWord(control.gender));
    else
        fields.text("litCase", spoken::caseWord(fill));
    if (control.lesson)
        fields.number("lesson", static_cast<long>(labelIndex(*control.lesson)));
    fields.sendTo(js_addControl);
}

// The page's own buttons, after the window's.
void sendPageControls()
{
    sendSentences(); // before the button that opens their list
    for (std::size_t i = 0; i < layout::pageControls.size(); ++i) {
        const layout::PageControl& row = layout::pageControls[i];
        JsonFields fields;
        fields.text("element", "button")
            .text("kind", row.action)
            .text("block", layout::blockRow(layout::Block::Panel).name)
            .text("name", row.name)
            .text("action", row.action)
            .text("caption", row.caption)
            .text("description", row.description)
            .number("fontPixels", static_cast<int>(layout::theControl(layout::Kind::StartButton).font))
            .flag("centred", true)
            .flag("page", true)
            .number("line", row.line);
        if (row.key != '\0')
            fields.text("key", std::string_view(&row.key, 1));
        if (!row.spokenName.empty())
            fields.text("spokenName", row.spokenName);
        const layout::PixelRect whole
            = layout::pixelRect(row.whole.left, row.whole.top, row.whole.width, row.whole.height);
        fields.number("left", whole.left)
            .number("top", whole.top)
            .number("width", whole.width())
            .number("height", whole.height());
        apartFields(fields, layout::apartPlace(i));
        fields.sendTo(js_addControl);
    }
    const layout::TwipRect& panel = layout::practicePanel;
    const layout::PixelRect whole = layout::pixelRect(panel.left, panel.top, panel.width, panel.height);
    JsonFields()
        .text("element", "practice")
        .number("left", whole.left)
        .number("top", whole.top)
        .number("width", whole.width())
        .number("height", whole.height())
        .number("fontPixels", static_cast<int>(layout::theControl(layout::Kind::StartButton).font))
        .sendTo(js_addControl);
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

// {question, article, asked, questionText, feedback, cell, score: {right, total, missed, text, missedHeading}, off,
//  reset, answered: {kind, sentence, place, given, expected, right, latency}}; article: the question asks an
// article, answered on the chart's cells; cell: the one to light; latency: milliseconds from the question
JsonFields practiceFields(const practice::News& news, long long latency)
{
    JsonFields fields;
    fields.flag("question", news.question);
    if (news.question && news.kind == practice::Kind::Artikkel)
        fields.flag("article", true);
    if (!news.cell.empty())
        fields.text("cell", news.cell);
    if (news.asked != 0)
        fields.number("asked", news.asked);
    if (!news.questionText.empty())
        fields.text("questionText", news.questionText);
    if (!news.feedback.empty())
        fields.text("feedback", news.feedback);
    if (news.score)
        fields.object("score", JsonFields()
                                   .number("right", news.score->right)
                                   .number("total", news.score->total)
                                   .numbers("missed", news.score->missed)
                                   .text("text", news.score->text)
                                   .text("missedHeading", news.score->missedHeading));
    if (news.off)
        fields.flag("off", true);
    if (news.reset)
        fields.flag("reset", true);
    if (const std::optional<practice::Answered>& answered = news.answered)
        fields.object("answered", JsonFields()
                                      .text("kind", std::string_view(&answered->kind, 1))
                                      .number("sentence", answered->sentence)
                                      .number("place", answered->place)
                                      .text("given", std::string_view(&answered->given, 1))
                                      .text("expected", std::string_view(&answered->expected, 1))
                                      .flag("right", answered->right)
                                      .number("latency", latency));
    return fields;
}

double toMilliseconds(TickSchedule::Time time) { return std::chrono::duration<double, std::milli>(time).count(); }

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
    if (last < layout::controls.size())
        return true;
    sendPageControls();
    return false;
}

BrowserSurface::BrowserSurface()
{
    for (std::size_t i = 0; i < labelCount; ++i)
        shown_[i] = onShow_.colour(static_cast<Label>(i));
}

void BrowserSurface::setWindowTop(int) { scrollToTop_ = true; }

void BrowserSurface::setImageLeft(float twips) { moved_ = onShow_.setImageLeft(twips) || moved_; }

void BrowserSurface::setImageTop(float twips) { moved_ = onShow_.setImageTop(twips) || moved_; }

void BrowserSurface::showFrame(Frame frame)
{
    if (onShow_.showFrame(frame))
        frame_ = static_cast<int>(frame);
}

// Of the labels the lesson writes, only the message box changes its
// caption, and it reaches the page when the event is over.
void BrowserSurface::setCaption(Label label, std::string_view text) { onShow_.setCaption(label, text); }

// Like the message box, the colours reach the page when the event is over.
void BrowserSurface::setBackColour(Label label, Colour colour) { onShow_.setBackColour(label, colour); }

// The labels whose colour on the page changes; while a question stands, the chart stays plain.
void BrowserSurface::addColours(JsonFields& record)
{
    JsonList changed;
    for (std::size_t i = 0; i < labelCount; ++i) {
        const Label label = static_cast<Label>(i);
        const Colour colour = question_ ? layout::fillColour(layout::controlOf(label).fill) : onShow_.colour(label);
        if (std::exchange(shown_[i], colour) != colour)
            changed.add(JsonFields()
                            .number("lesson", static_cast<long>(i))
                            .number("colour", static_cast<long>(colour))
                            .text("caseName", spoken::caseWord(colour)));
    }
    if (!changed.empty())
        record.list("colours", changed);
}

// Every spoken form on the page comes from here, for the screen reader and
// for reading aloud. While an article is asked, the message box shows its
// sentence with the gaps, and neither the screen reader nor the voice that
// reads aloud hears the article missing.
void BrowserSurface::addMessage(JsonFields& record, const practice::GappedSentence* gapped)
{
    const std::optional<MessageNews> news = onShow_.endOfStep();
    if (gapped != nullptr) {
        record.object("message", JsonFields()
                                     .text("text", gapped->text)
                                     .text("caseName", "")
                                     .text("spoken", gapped->spoken)
                                     .number("sentence", gapped->sentence)
                                     .flag("farewell", false));
        return;
    }
    if (!news)
        return;
    int sentence = 0;
    for (std::size_t i = 0; i < lessonZones.size(); ++i)
        if (lessonZones[i].sentence == news->text)
            sentence = static_cast<int>(i) + 1;
    record.object("message", JsonFields()
                                 .text("text", news->text)
                                 .text("caseName", question_ ? std::string_view{} : news->caseName)
                                 .text("spoken", news->spoken)
                                 .number("sentence", sentence)
                                 .flag("farewell", news->text == farewell));
}

double BrowserSurface::endEvent(int place, const practice::News& practice)
{
    hold();
    const double due = nextDue();
    JsonFields record;
    if (due >= 0)
        record.fixed("due", schedule_.due().count(), 6); // nanoseconds, as milliseconds
    else
        record.number("due", -1);
    record.flag("held", held_).number("place", place);
    if (std::exchange(moved_, false)) {
        const PixelPoint at = onShow_.butterfly();
        record.object("butterfly", JsonFields().number("left", at.left).number("top", at.top));
    }
    if (frame_)
        record.number("frame", *std::exchange(frame_, std::nullopt));
    addColours(record);
    if (practice.whole)
        onShow_.sayAgain();
    addMessage(record, practice.gapped ? &*practice.gapped : nullptr);
    if (practice.asked != 0)
        askedAt_ = now_;
    if (practice.told)
        record.object(
            "practice",
            practiceFields(practice, std::chrono::duration_cast<std::chrono::milliseconds>(now_ - askedAt_).count()));
    if (!practice.kept.empty())
        record.text("kept", practice.kept);
    if (const int sentence = std::exchange(resumed_, 0))
        record.object("resumed", JsonFields()
                                     .number("sentence", sentence)
                                     .flag("practice", resumedInPractice_)
                                     .flag("article", resumedArticle_));
    if (!standard_.empty())
        record.text("standard", std::exchange(standard_, std::string{}));
    if (reached_ != reachedSent_)
        record.number("reached", reachedSent_ = reached_);
    if (std::exchange(scrollToTop_, false))
        record.flag("scrollToTop", true);
    if (std::exchange(endedNow_, false))
        record.flag("ended", true);
    record.sendTo(js_news);
    return due;
}

// Within a tick the schedule holds nothing: the hold comes once the tick has run.
void BrowserSurface::hold()
{
    if (schedule_.inTick())
        return;
    if (held_ || question_)
        schedule_.pause(now_);
    else
        schedule_.resume(now_);
}

void BrowserSurface::setTimerInterval(int milliseconds)
{
    schedule_.setInterval(now_, TickSchedule::Period(milliseconds));
}

void BrowserSurface::endProgram()
{
    schedule_.stop();
    ended_ = endedNow_ = true;
}

void BrowserSurface::beginTick() { schedule_.fired(now_); }

void BrowserSurface::endTick() { schedule_.ticked(); }

double BrowserSurface::nextDue() const { return schedule_.running() ? toMilliseconds(schedule_.due()) : -1; }

} // namespace sommerfugl::web
