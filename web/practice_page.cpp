// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_page.h"

#include "json_fields.h"
#include "words.h"

#include <emscripten/emscripten.h>

#include <string>

// {asked}, {feedback} or {score, total, missed}: practice.js.
EM_JS(void, js_practice, (const char* json, int length),
      { Module['page'].practice(JSON.parse(UTF8ToString(json, length))); });

namespace sommerfugl::web {

void PracticePage::stepped(const FlightState& before, const FlightState& after, bool jumped)
{
    const int sentence = jumped ? practice::sentenceOnShow(after) : practice::sentenceComing(before, after);
    const bool asks = round_.sentenceComes(sentence);
    const bool farewell
        = round_.on() && !round_.finished() && practice::farewellOnShow(after) && !practice::farewellOnShow(before);
    if (farewell)
        round_.finish();
    if (asks || jumped)
        surface_.setQuestion(asks);
    surface_.flush();
    if (asks)
        JsonFields().number("asked", sentence).sendTo(js_practice);
    if (!farewell)
        return;
    std::string missed;
    for (const int miss : round_.misses())
        missed += std::to_string(miss) + ' ';
    JsonFields()
        .number("score", round_.score())
        .number("total", practice::sentenceCount)
        .text("missed", missed)
        .sendTo(js_practice);
}

void PracticePage::setOn(bool on)
{
    round_.setOn(on);
    if (on)
        return;
    surface_.setQuestion(false);
    surface_.flush();
}

void PracticePage::answer(layout::Case answer)
{
    const std::optional<practice::Feedback> feedback = round_.answer(round_.asked(), answer);
    if (!feedback)
        return;
    surface_.setQuestion(false);
    surface_.flush();
    JsonFields().text("feedback", words::feedback(feedback->right, feedback->correct)).sendTo(js_practice);
}

} // namespace sommerfugl::web
