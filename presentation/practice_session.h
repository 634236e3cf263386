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
#include <utility>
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
// Artikkel asks each article after a two-way preposition, by its place in the sentence from 1.
inline constexpr char artikkelKind = 'A';

constexpr char kindLetter(Kind kind) { return kind == Kind::Artikkel ? artikkelKind : kasusKind; }

// An article's cell by a letter of its own, from 'a' in the chart's order
// (rows by case, columns by gender), as a report names the answer; '\0'
// for a name that is no article's cell.
constexpr char articleLetter(std::string_view cell)
{
    char letter = 'a';
    for (const layout::Control& control : layout::controls) {
        if (control.kind != layout::Kind::Article)
            continue;
        if (control.name == cell)
            return letter;
        ++letter;
    }
    return '\0';
}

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

// The message box while an article is asked: the sentence with a gap for
// each article not yet answered, as shown and as a screen reader or the
// voice that reads aloud says it (a pause where the gap is).
struct GappedSentence {
    int sentence = 0;
    std::string text;
    std::string spoken;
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
    bool off = false;                     // practice was turned off: the panel goes
    bool reset = false;                   // Start began a new round: the panel is emptied
    std::optional<Answered> answered;     // a question's first answer in the round
    std::string kept;                     // the round as kept (keptRound()), where it changed; empty where not
    Kind kind = Kind::Kasus;              // what the question that stands asks
    std::string_view cell;                // after an article's answer: the cell of the article asked, to light
    std::optional<GappedSentence> gapped; // while an article is asked: the message box's sentence
    bool whole = false;                   // the message box shows its sentence whole again
};

// Practice's words in every standard, and nothing else of the catalogues.
inline constexpr auto practiceWords = [] {
    constexpr std::size_t feedbacks = words::feedbackTexts.size();
    std::array<std::string_view, 8 + 2 * feedbacks> sources{words::practiceQuestion,
                                                            words::scorePattern,
                                                            words::missedHeading,
                                                            words::articleQuestion,
                                                            words::genderWord(layout::Gender::M),
                                                            words::genderWord(layout::Gender::F),
                                                            words::genderWord(layout::Gender::N),
                                                            words::genderWord(layout::Gender::Pl)};
    for (std::size_t i = 0; i < feedbacks; ++i) {
        sources[8 + i] = words::feedbackTexts[i].text;
        sources[8 + feedbacks + i] = words::articleFeedbackTexts[i].text;
    }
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

    // What practice asks from the next question on; a change begins a new
    // round, and a question that stands is asked again in the new kind.
    News setKind(Kind kind)
    {
        if (kind == round_.kind())
            return {};
        const int asked = round_.asked();
        round_.setKind(kind);
        articlesReported_ = {};
        News news = emptied();
        news.reset = true;
        if (round_.sentenceComes(asked)) {
            setQuestion(news, true);
            news.asked = asked;
        }
        return news;
    }
    Kind kind() const { return round_.kind(); }

    // An answer to the article asked: a cell of the chart by its name
    // ("lblMD"). Where the sentence has another article, it is asked next;
    // nothing to tell where no article is asked.
    News answerArticle(std::string_view cell)
    {
        const int sentence = round_.asked();
        const std::optional<ArticleFeedback> feedback = round_.answerArticle(sentence, cell);
        if (!feedback)
            return {};
        const int place = round_.part(); // counted on by the answer: the article just answered, from 1
        News news;
        setQuestion(news, feedback->more);
        article_ = feedback->correct;
        feedback_.right = feedback->right;
        shown_ = Shown::Feedback;
        news.feedback = feedbackText();
        news.cell = article_->cell;
        const unsigned bit = 1U << (place - 1);
        unsigned char& reported = articlesReported_[static_cast<std::size_t>(sentence - 1)];
        if (!round_.finished() && (reported & bit) == 0) {
            reported = static_cast<unsigned char>(reported | bit);
            news.answered = Answered{
                artikkelKind, sentence, place, articleLetter(cell), articleLetter(article_->cell), feedback->right};
            news.kept = keptRound();
        }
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
        article_ = nullptr;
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
        articlesReported_ = {};
        News news = emptied();
        news.reset = true;
        news.kept = keptRound();
        return news;
    }

    // The round in progress as kept for the learner's return, short and
    // plain: "1", the version of this form; then the kind's letter, "+"
    // where practice is on and "-" where it is off, and for each sentence
    // in order its first answer, "." where it has none yet: in Kasus the
    // case answered ("1K+da.a.........."), in Artikkel "r" where each of
    // its articles was right at the first try and "w" where one was not
    // ("1A+rw.r..........").
    std::string keptRound() const
    {
        const Kind kind = round_.kind();
        std::string kept{'1', kindLetter(kind), round_.on() ? '+' : '-'};
        for (int sentence = 1; sentence <= sentenceCount; ++sentence) {
            const std::optional<bool> right = round_.firstRight(sentence);
            const layout::Case correct = caseOf(sentence);
            if (!right)
                kept += '.';
            else if (kind == Kind::Artikkel)
                kept += *right ? 'r' : 'w';
            else
                kept += answerLetter(*right ? correct : otherAnswer(correct));
        }
        return kept;
    }

    // A round kept by keptRound(), taken back as it was: its kind, practice
    // on or off and its first answers, which count at its farewell; nothing
    // on show. A text in no form this program wrote changes nothing: false.
    bool restore(std::string_view kept)
    {
        if (kept.size() != 3 + sentenceCount || kept[0] != '1' || (kept[1] != kasusKind && kept[1] != artikkelKind)
            || (kept[2] != '+' && kept[2] != '-'))
            return false;
        const Kind kind = kept[1] == artikkelKind ? Kind::Artikkel : Kind::Kasus;
        const std::string_view answers = kept.substr(3);
        const std::string_view letters = kind == Kind::Artikkel ? std::string_view{"rw"} : std::string_view{"da"};
        for (const char given : answers)
            if (given != '.' && letters.find(given) == std::string_view::npos)
                return false;
        round_ = PracticeRound{};
        round_.setKind(kind);
        round_.setOn(kept[2] == '+');
        articlesReported_ = {};
        for (int sentence = 1; sentence <= sentenceCount; ++sentence) {
            const char given = answers[static_cast<std::size_t>(sentence - 1)];
            if (given == '.')
                continue;
            const bool right = kind == Kind::Artikkel ? given == 'r' : given == answerLetter(caseOf(sentence));
            round_.takeBack(sentence, right);
            // Its articles were reported in the session that answered them.
            articlesReported_[static_cast<std::size_t>(sentence - 1)] = 0xff;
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
        news.kind = round_.kind();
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
        news.kind = round_.kind();
        if (asks) {
            shown_ = Shown::Question;
            news.questionText = questionText();
        } else if (shown_ == Shown::Question) {
            shown_ = Shown::Nothing;
        }
        const bool gapped = asks && round_.kind() == Kind::Artikkel;
        news.whole = (std::exchange(gapShown_, gapped) || news.whole) && !gapped;
        if (gapped) {
            const int sentence = round_.asked();
            news.gapped = GappedSentence{sentence, withGaps(sentence, round_.part()),
                                         withGaps(sentence, round_.part(), blankSaid)};
        }
    }

    std::string_view questionText() const
    {
        return practiceWords(round_.kind() == Kind::Artikkel ? words::articleQuestion : words::practiceQuestion,
                             language_);
    }

    // The feedback is worded afresh for each answer and standard, and lasts until the next.
    std::string_view feedbackText()
    {
        if (article_ == nullptr)
            return practiceWords(words::feedback(feedback_.right, feedback_.correct), language_);
        const layout::Control& cell = cellOf(*article_);
        feedbackLine_ = words::filled(
            practiceWords(words::articleFeedback(feedback_.right, cell.grammaticalCase), language_),
            {{"{article}", cell.caption}, {"{gender}", practiceWords(words::genderWord(cell.gender), language_)}});
        return feedbackLine_;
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
    const ArticleGap* article_ = nullptr; // the article the last feedback was for; null for a case
    std::string feedbackLine_;
    bool gapShown_ = false; // the message box shows the asked sentence with its gaps
    // For each sentence, a bit for each of its articles whose first answer has been reported.
    std::array<unsigned char, sentenceCount> articlesReported_{};
};

} // namespace sommerfugl::practice
