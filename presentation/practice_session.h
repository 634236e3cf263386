// SPDX-License-Identifier: GPL-3.0-or-later
// Practice as it runs beside the flight, the same in the desktop window and
// on the page: each step of the lesson (a tick, or a jump to a sentence),
// the toggle, the answers and Start go through here, and what practice then
// has to say comes back as news, its texts in the learner's standard. The
// round's rules are practice.h's; neither the clock nor the toolkit is
// known here.
#pragma once

#include "flight_state.h"
#include "lesson_moments.h"
#include "practice.h"
#include "translation.h"
#include "words.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sommerfugl::practice {

// The round's score at the farewell, worded for the learner.
struct Score {
    int right = 0;
    int total = 0;
    std::vector<int> missed; // sentence numbers, in the lesson's order
    std::string text;        // "Du fikk 12 av 15 riktig."
    std::string_view missedHeading;
};

// The kinds of question a round may ask, each by a letter of its own that
// names it wherever a round leaves the program: in an answer's report and
// in the round as kept for the learner's return. Kasus asks a sentence's case.
inline constexpr char kasusKind = 'K';

// An answer by a letter of its own, as a report of it names it.
constexpr char answerLetter(layout::Case answer)
{
    return answer == layout::Case::Dat ? 'd' : answer == layout::Case::Akk ? 'a' : '\0';
}

// The first answer to a question of the round, the one that counts, for a
// report to a teacher: which question (its kind, its sentence and its place
// in the sentence, 0 where a kind asks once a sentence), the answer given,
// the answer expected, and whether they were the same.
struct Answered {
    char kind = kasusKind;
    int sentence = 0;
    int place = 0;
    char given = '\0';
    char expected = '\0';
    bool right = false;
};

// What practice has to tell after an event, for each surface in this order:
// first whether a question stands (which holds the flight and keeps the
// chart and the message's case plain), then the answer's feedback, then at
// the farewell the score. Nothing to tell when `told` is false.
struct News {
    bool told = false;
    bool question = false;         // a question stands now
    int asked = 0;                 // the sentence newly asked (its question to be heard)
    std::string_view questionText; // the texts are the program's own, and last as long as it
    std::string_view feedback;
    std::optional<Score> score;
    bool off = false;                 // practice was turned off: the panel goes
    bool reset = false;               // Start began a new round: the panel is emptied
    std::optional<Answered> answered; // a question's first answer in the round
    std::string kept;                 // the round as kept (keptRound()), where it changed; empty where not
};

// Practice's words in every standard, and nothing else of the catalogues.
inline constexpr auto practiceWords = [] {
    std::array<std::string_view, 3 + words::feedbackTexts.size()> sources{words::practiceQuestion, words::scorePattern,
                                                                          words::missedHeading};
    for (std::size_t i = 0; i < words::feedbackTexts.size(); ++i)
        sources[3 + i] = words::feedbackTexts[i].text;
    return words::phrasebook(sources);
}();

class PracticeSession {
public:
    explicit PracticeSession(words::Language language = words::bokmaal) : language_(language) { }

    // A step of the lesson from one state of the flight to the next. A tick
    // asks the sentence that comes with it; a jump asks the sentence it
    // lands on, even the one that was on show. The farewell's first step in
    // a round of practice gives the score.
    News stepped(const FlightState& before, const FlightState& after, bool jumped)
    {
        const int sentence = jumped ? sentenceOnShow(after) : sentenceComing(before, after);
        const bool asks = round_.sentenceComes(sentence);
        const bool farewell = round_.on() && !round_.finished() && farewellOnShow(after) && !farewellOnShow(before);
        if (farewell)
            round_.finish();
        News news;
        if (asks || (jumped && question_)) {
            setQuestion(news, asks);
            news.asked = asks ? sentence : 0;
        }
        if (farewell) {
            news.told = true;
            shown_ = Shown::Nothing;
            scoreShown_ = true;
            news.score = score();
        }
        return news;
    }

    // The toggle. Off drops a question that stands: the flight plays on as a film.
    News setOn(bool on)
    {
        round_.setOn(on);
        News news;
        if (!on) {
            news = emptied();
            news.off = true;
        }
        news.kept = keptRound();
        return news;
    }

    // An answer to the question that stands; nothing to tell where none does.
    News answer(layout::Case answer)
    {
        const int sentence = round_.asked();
        const std::optional<Feedback> feedback = round_.answer(sentence, answer);
        if (!feedback)
            return {};
        News news;
        setQuestion(news, false);
        feedback_ = *feedback;
        shown_ = Shown::Feedback;
        news.feedback = feedbackText();
        if (feedback->first) {
            news.answered = Answered{kasusKind,      sentence, 0, answerLetter(answer), answerLetter(feedback->correct),
                                     feedback->right};
            news.kept = keptRound();
        }
        return news;
    }

    // Start: a new round, practice on or off as the learner left it.
    News start()
    {
        round_.reset();
        News news = emptied();
        news.reset = true;
        news.kept = keptRound();
        return news;
    }

    // The round in progress as kept for the learner's return, short and
    // plain: "1", the version of this form; then the kind's letter, "+"
    // where practice is on and "-" where it is off, and for each of the
    // lesson's questions in order the letter of its first answer, "."
    // where it has none yet ("1K+da.a.........."). A kind that asks more
    // than once a sentence gives a character for each place.
    std::string keptRound() const
    {
        std::string kept{'1', kasusKind, round_.on() ? '+' : '-'};
        for (int sentence = 1; sentence <= sentenceCount; ++sentence) {
            const std::optional<bool> right = round_.firstRight(sentence);
            const layout::Case correct = caseOf(sentence);
            kept += !right ? '.' : answerLetter(*right ? correct : otherAnswer(correct));
        }
        return kept;
    }

    // A round kept by keptRound(), taken back as it was: practice on or off
    // and its first answers, which count at its farewell; nothing on show.
    // A text in no form this program wrote changes nothing: false.
    bool restore(std::string_view kept)
    {
        constexpr std::string_view head{"1K"};
        if (kept.size() != head.size() + 1 + sentenceCount || !kept.starts_with(head)
            || (kept[2] != '+' && kept[2] != '-'))
            return false;
        const std::string_view answers = kept.substr(3);
        for (const char given : answers)
            if (given != '.' && given != answerLetter(layout::Case::Dat) && given != answerLetter(layout::Case::Akk))
                return false;
        round_ = PracticeRound{};
        round_.setOn(kept[2] == '+');
        for (int sentence = 1; sentence <= sentenceCount; ++sentence) {
            const char given = answers[static_cast<std::size_t>(sentence - 1)];
            if (given != '.')
                round_.takeBack(sentence, given == answerLetter(caseOf(sentence)));
        }
        question_ = false;
        shown_ = Shown::Nothing;
        scoreShown_ = false;
        return true;
    }

    // Another standard: what practice shows is given again in it.
    News setLanguage(words::Language language)
    {
        language_ = language;
        News news;
        news.question = question_;
        if (question_)
            news.questionText = questionText();
        if (shown_ == Shown::Feedback)
            news.feedback = feedbackText();
        if (scoreShown_)
            news.score = score();
        news.told = question_ || shown_ == Shown::Feedback || scoreShown_;
        return news;
    }

    // Whether a question stands, holding the flight until it is answered.
    bool question() const { return question_; }
    bool on() const { return round_.on(); }
    words::Language language() const { return language_; }

private:
    static constexpr layout::Case otherAnswer(layout::Case answer)
    {
        return answer == layout::Case::Dat ? layout::Case::Akk : layout::Case::Dat;
    }

    enum class Shown : unsigned char { Nothing, Question, Feedback };

    // The panel emptied, off or at Start: no question, no feedback, no score.
    News emptied()
    {
        News news;
        setQuestion(news, false);
        shown_ = Shown::Nothing;
        scoreShown_ = false;
        return news;
    }

    void setQuestion(News& news, bool asks)
    {
        news.told = true;
        news.question = question_ = asks;
        if (asks) {
            shown_ = Shown::Question;
            news.questionText = questionText();
        } else if (shown_ == Shown::Question) {
            shown_ = Shown::Nothing;
        }
    }

    std::string_view questionText() const { return practiceWords(words::practiceQuestion, language_); }

    std::string_view feedbackText() const
    {
        return practiceWords(words::feedback(feedback_.right, feedback_.correct), language_);
    }

    Score score() const
    {
        return {round_.score(), sentenceCount, round_.misses(),
                words::scoreLine(practiceWords(words::scorePattern, language_), round_.score(), sentenceCount),
                practiceWords(words::missedHeading, language_)};
    }

    PracticeRound round_;
    words::Language language_;
    bool question_ = false;
    Shown shown_ = Shown::Nothing; // the panel's line
    bool scoreShown_ = false;      // from the farewell to Start or off
    Feedback feedback_{};
};

} // namespace sommerfugl::practice
