// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's program: one page, the flight that drives it, and
// the page's events (load, Start, Slutt, the timer) handed to the flight.
// The page's script calls these functions with the time of each event from
// performance.now(), and arms its timer for the deadline they return. Each
// event ends with one record of all it changed, handed to the page's
// Module.page.news (browser_surface.h).
// EMSCRIPTEN_KEEPALIVE exports each of them as Module._name: this file is
// the one list of what the page's script may call.
#include "browser_surface.h"
#include "flight.h"
#include "lesson_moments.h"
#include "practice_session.h"
#include "random_source.h"
#include "translation.h"
#include "window_on_show.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace {

using sommerfugl::TickSchedule;

// The standard the page asked for before the program was made, for the load to take.
sommerfugl::words::Language standardAtLoad = sommerfugl::words::bokmaal;

// Text the page hands the program: it writes the bytes into this buffer,
// which the program gives it, and names their length in the call that reads them.
std::string textBuffer;
constexpr int longestText = 4096;

struct Program {
    sommerfugl::web::BrowserSurface surface;
    sommerfugl::UnseededRandom random;
    sommerfugl::Flight flight{surface, random};
    sommerfugl::practice::PracticeSession practice{standardAtLoad};
    long ticks = 0; // since the last Start
};

Program* program = nullptr;

TickSchedule::Time atTime(double milliseconds)
{
    return std::chrono::duration_cast<TickSchedule::Time>(std::chrono::duration<double, std::milli>(milliseconds));
}

bool running() { return program != nullptr && !program->surface.ended(); }

// Where the lesson stands for the list's mark: the sentence on show, 0
// between two sentences and before the first, the farewell after the last.
int placeNow()
{
    const sommerfugl::FlightState& state = program->flight.state();
    return sommerfugl::farewellOnShow(state) ? sommerfugl::farewellNumber : sommerfugl::sentenceOnShow(state);
}

// The event is over: practice's news first decides whether a question
// holds the flight and keeps the chart plain, then all of it goes to the
// page. Returns the next tick's deadline.
double endEvent(const sommerfugl::practice::News& news = {})
{
    if (news.told)
        program->surface.setQuestion(news.question);
    program->surface.setReached(sommerfugl::lessonPlaceAt(sommerfugl::placeOf(program->flight.state())).sentence);
    return program->surface.endEvent(placeNow(), news);
}

// The learner goes to a sentence: the page then shows what the flight left
// alone shows on that sentence's first tick, and the message is written
// again, to be heard even where it is the same sentence. Returns when the
// next tick is due, a whole period from now, or a negative value while the
// flight is held (it stays held there). In practice, the sentence gone to
// asks its question.
template <typename Go, typename Then = void (*)(sommerfugl::practice::News&)>
double jump(
    double now, Go go, Then then = [](sommerfugl::practice::News&) {})
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    const sommerfugl::FlightState before = program->flight.state();
    program->surface.beginJump();
    go(program->flight);
    program->surface.endJump();
    program->ticks = static_cast<long>(sommerfugl::ticksToReach(sommerfugl::placeOf(program->flight.state())));
    sommerfugl::practice::News news = program->practice.stepped(before, program->flight.state(), true);
    then(news);
    return endEvent(news);
}

// A window that is nowhere: it keeps what the page would be told of the
// message box, and nothing else.
class Nowhere final : public sommerfugl::FormSurface {
public:
    void setWindowTop(int) override { }
    void setImageLeft(float) override { }
    void setImageTop(float) override { }
    void showFrame(sommerfugl::Frame) override { }
    void setCaption(sommerfugl::Label label, std::string_view text) override { onShow_.setCaption(label, text); }
    void setBackColour(sommerfugl::Label label, sommerfugl::Colour colour) override
    {
        onShow_.setBackColour(label, colour);
    }
    void setTimerInterval(int) override { }
    void endProgram() override { }
    // The message as a jump has it heard again; its length, so that it is made.
    std::size_t heard()
    {
        onShow_.sayAgain();
        const std::optional<sommerfugl::MessageNews> news = onShow_.endOfStep();
        return news ? news->spoken.size() : 0;
    }

private:
    sommerfugl::WindowOnShow onShow_;
};

} // namespace

extern "C" {

// The start-up draws the pictures a step at a time, each in a task of its
// own, so that no task of the start-up holds the page for long. Returns
// whether steps remain.
EMSCRIPTEN_KEEPALIVE int sommerfugl_draw(int step)
{
    return program == nullptr && sommerfugl::web::drawPictureStep(step) ? 1 : 0;
}

// Then the window is built a few controls at a time, each step in a task of
// its own. Returns whether steps remain.
EMSCRIPTEN_KEEPALIVE int sommerfugl_build(int step)
{
    return program == nullptr && sommerfugl::web::buildWindowStep(step) ? 1 : 0;
}

// Then the load event: makes the program and puts it into its starting state.
// Returns when the first tick is due (milliseconds on the page's clock).
EMSCRIPTEN_KEEPALIVE double sommerfugl_load(double now)
{
    if (program != nullptr)
        return -1;
    program = new Program; // lives as long as the page
    program->surface.setNow(atTime(now));
    program->flight.restart();
    program->surface.setStandard(sommerfugl::words::languageCode(program->practice.language()));
    sommerfugl::practice::News news; // the round as it stands, for a learning platform to keep
    news.kept = program->practice.keptRound();
    return endEvent(news);
}

// Start: the flight from the beginning, flying, and a new round of practice.
EMSCRIPTEN_KEEPALIVE double sommerfugl_start(double now)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    program->surface.letGo();
    const sommerfugl::practice::News news = program->practice.start();
    program->flight.restart();
    program->ticks = 0;
    return endEvent(news);
}

EMSCRIPTEN_KEEPALIVE void sommerfugl_slutt()
{
    if (!running())
        return;
    program->flight.quit();
    endEvent();
}

// The timer has fired: runs the tick that is due and returns when the next
// one is, or a negative value when the timer has stopped.
EMSCRIPTEN_KEEPALIVE double sommerfugl_timer(double now)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    program->surface.beginTick();
    const sommerfugl::FlightState before = program->flight.state();
    program->flight.tick();
    ++program->ticks;
    program->surface.endTick();
    return endEvent(program->practice.stepped(before, program->flight.state(), false));
}

// The learner holds the flight: no tick comes until it goes on. Returns
// whether it is held now (Pause on a flight that has ended holds nothing).
EMSCRIPTEN_KEEPALIVE int sommerfugl_pause(double now)
{
    if (!running())
        return 0;
    program->surface.setNow(atTime(now));
    program->surface.pause();
    endEvent();
    return program->surface.paused() ? 1 : 0;
}

// The flight goes on: returns when the next tick is due, after what was
// left of its period when it was held (negative: none).
EMSCRIPTEN_KEEPALIVE double sommerfugl_resume(double now)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    program->surface.resume();
    return endEvent();
}

// Practice on (1) or off (0); returns when the next tick is due (negative: none).
EMSCRIPTEN_KEEPALIVE double sommerfugl_practice(double now, int on)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    return endEvent(program->practice.setOn(on != 0));
}

// The answer to practice's question: the dative (1) or the accusative (0).
// Returns when the next tick is due, the flight going on (negative: none).
EMSCRIPTEN_KEEPALIVE double sommerfugl_answer(double now, int dative)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    return endEvent(
        program->practice.answer(dative != 0 ? sommerfugl::layout::Case::Dat : sommerfugl::layout::Case::Akk));
}

// What practice asks: the case (0) or the article (1).
EMSCRIPTEN_KEEPALIVE double sommerfugl_kind(double now, int article)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    return endEvent(program->practice.setKind(article != 0 ? sommerfugl::practice::Kind::Artikkel
                                                           : sommerfugl::practice::Kind::Kasus));
}

// The answer to an article's question: the chart's article cell `cell`,
// counted from 0 in the table's order (rows by case, columns by gender).
EMSCRIPTEN_KEEPALIVE double sommerfugl_answer_article(double now, int cell)
{
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    std::string_view name;
    for (const sommerfugl::layout::Control& control : sommerfugl::layout::controls)
        if (control.kind == sommerfugl::layout::Kind::Article && cell-- == 0)
            name = control.name;
    return endEvent(program->practice.answerArticle(name));
}

// To sentence 1 to 15, or 16 for the farewell.
EMSCRIPTEN_KEEPALIVE double sommerfugl_go_to(double now, int sentence)
{
    return jump(now, [sentence](sommerfugl::Flight& flight) { flight.goToSentence(sentence); });
}

// From the sentence on show to the next one or the one before; between two
// sentences, to the coming one or the one just gone.
EMSCRIPTEN_KEEPALIVE double sommerfugl_next(double now)
{
    return jump(now, [](sommerfugl::Flight& flight) { flight.nextSentence(); });
}

EMSCRIPTEN_KEEPALIVE double sommerfugl_previous(double now)
{
    return jump(now, [](sommerfugl::Flight& flight) { flight.previousSentence(); });
}

// Going to a sentence flies the flight again unseen, through code that
// nothing else runs: the browser compiles it the first time it runs, and
// makes it fast only once it has run a while. The page calls this once,
// when it is idle after its start, so that the learner's first press of
// Neste does not wait for that: a flight of its own, with its own draws of
// chance, gone to the first sentence and then to the farewell, shown on a
// window that is nowhere. The learner's flight and page are left as they
// are. Returns the length of what the farewell's message says.
EMSCRIPTEN_KEEPALIVE int sommerfugl_rehearse()
{
    Nowhere nowhere;
    sommerfugl::UnseededRandom random;
    sommerfugl::Flight flight{nowhere, random};
    flight.restart();
    flight.nextSentence();
    std::size_t said = nowhere.heard();
    flight.goToSentence(sommerfugl::farewellNumber);
    said += nowhere.heard();
    return static_cast<int>(said);
}

// The page hands the program text through a buffer of the program's: it
// asks for one of `bytes` bytes (at most 4096), writes its UTF-8 there,
// and names how many bytes it wrote in the call that reads them. The
// buffer lasts until the next request. Nothing (null) for a size out of bounds.
EMSCRIPTEN_KEEPALIVE char* sommerfugl_text_buffer(int bytes)
{
    if (bytes < 0 || bytes > longestText)
        return nullptr;
    textBuffer.assign(static_cast<std::size_t>(bytes), '\0');
    return textBuffer.data();
}

// The learner's languages, most wanted first, as language tags separated
// by commas ("no,nn", "nn-NO", "nb"): the page writes them into the text
// buffer (sommerfugl_text_buffer) and names their length here. The
// written standard is chosen by the one rule of both editions
// (words::chooseLanguage), Bokmål where no tag names one; the page's own
// choice "Bokmål | Nynorsk" hands over the one code chosen. The record
// that follows carries `standard` and gives again, in the new standard,
// what practice shows. Before the load, the standard is kept for it (no
// record; -1). A length beyond the buffer reads nothing and changes
// nothing (the record then says so). Returns when the next tick is due,
// as the other events do. From the page, with the program's module:
//   const bytes = new TextEncoder().encode(tags.join(','));
//   const at = program._sommerfugl_text_buffer(bytes.length); // then HEAPU8, which a growing memory replaces
//   program.HEAPU8.set(bytes, at);
//   clock.arm(program._sommerfugl_languages(performance.now(), bytes.length));
EMSCRIPTEN_KEEPALIVE double sommerfugl_languages(double now, int length)
{
    const bool readable = length >= 0 && static_cast<std::size_t>(length) <= textBuffer.size();
    if (!readable && !running())
        return -1;
    if (!readable) {
        program->surface.setNow(atTime(now));
        return endEvent();
    }
    sommerfugl::words::Language chosen = sommerfugl::words::bokmaal; // where no tag names a standard
    sommerfugl::words::chooseLanguage(std::string_view(textBuffer.data(), static_cast<std::size_t>(length)), ',',
                                      chosen);
    if (program == nullptr) {
        standardAtLoad = chosen;
        return -1;
    }
    if (!running())
        return -1;
    program->surface.setNow(atTime(now));
    program->surface.setStandard(sommerfugl::words::languageCode(chosen));
    return endEvent(program->practice.setLanguage(chosen));
}

// The learner comes back to a round left in an earlier session, in a
// learning platform: the round as the program kept it (PracticeSession's
// keptRound(), which the page wrote into the text buffer, `length` bytes)
// and the sentence the lesson had come to. The flight goes to that
// sentence (the first, where the number names none) and holds there, by
// the sentence's question in practice and otherwise as Pause holds it; the
// record says `resumed`. Returns whether the round was taken back: a text
// this program did not write changes nothing, and sends no record.
EMSCRIPTEN_KEEPALIVE int sommerfugl_restore(double now, int sentence, int length)
{
    if (!running() || length < 0 || static_cast<std::size_t>(length) > textBuffer.size()
        || !program->practice.restore(std::string_view(textBuffer.data(), static_cast<std::size_t>(length))))
        return 0;
    const int to = sommerfugl::practice::isSentence(sentence) ? sentence : 1;
    jump(
        now, [to](sommerfugl::Flight& flight) { flight.goToSentence(to); },
        [to](sommerfugl::practice::News& news) {
            if (!program->practice.question())
                program->surface.pause();
            program->surface.setResumed(to, program->practice.on(),
                                        program->practice.kind() == sommerfugl::practice::Kind::Artikkel);
            news.kept = program->practice.keptRound();
        });
    return 1;
}

// The sentence the lesson has come to, for the list's mark: 0 before the
// first, 16 once the farewell shows; between two sentences, the one just gone.
EMSCRIPTEN_KEEPALIVE int sommerfugl_sentence()
{
    if (program == nullptr)
        return 0;
    return sommerfugl::lessonPlaceAt(sommerfugl::placeOf(program->flight.state())).sentence;
}

EMSCRIPTEN_KEEPALIVE int sommerfugl_paused() { return running() && program->surface.paused() ? 1 : 0; }

// For the page's tests and benchmarks: the deadline of the next tick, and
// how many ticks have run since the last Start.
EMSCRIPTEN_KEEPALIVE double sommerfugl_due() { return running() ? program->surface.nextDue() : -1; }
EMSCRIPTEN_KEEPALIVE double sommerfugl_ticks() { return program != nullptr ? static_cast<double>(program->ticks) : 0; }

} // extern "C"
