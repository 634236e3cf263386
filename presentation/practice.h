// SPDX-License-Identifier: GPL-3.0-or-later
// Practice: the learner says each sentence's case before the chart shows it.
// The moment a sentence comes, read off the lesson, and the rules of a round
// (what is asked, what counts, what was missed), the same for the desktop
// window and the page. Neither the clock nor the toolkit is known here.
#pragma once

#include "controls.h"
#include "flight_state.h"
#include "lesson_colours.h"
#include "lesson_moments.h"
#include "lesson_zones.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace sommerfugl::practice {

// Sentences are numbered from 1, as the learner and the address #setning-N
// count them; the lesson's moments (lesson_moments.h) say which is on show.
constexpr bool isSentence(int sentence) { return sentence >= 1 && sentence <= sentenceCount; }

// The case a sentence asks for, as the lesson colours it; NoCase for a number that is no sentence.
constexpr layout::Case caseOf(int sentence)
{
    if (!isSentence(sentence))
        return layout::Case::NoCase;
    const Colour colour = lessonZones[static_cast<std::size_t>(sentence - 1)].colour;
    if (colour == clrAkkusativ)
        return layout::Case::Akk;
    if (colour == clrDativ)
        return layout::Case::Dat;
    return layout::Case::NoCase;
}

constexpr bool isAnswer(layout::Case answer) { return answer == layout::Case::Dat || answer == layout::Case::Akk; }

struct Feedback {
    bool right;
    layout::Case correct; // the sentence's case, which the chart lights once answered
    bool first = false;   // the round's first answer to this sentence, the one that counts
};

// One round, from Start to the farewell. While practice is on, each
// sentence that comes asks for its case; going to a sentence asks it
// again. The score counts each sentence's first answer only, so a
// learner who goes back to a sentence can try it again without changing
// what the round says of them. At the farewell the round is finished and
// its score stands until Start, whatever is answered after it.
class PracticeRound {
public:
    // The toggle. Off drops a question on show: the flight plays on as a
    // film, and a late key D or A answers nothing.
    void setOn(bool on)
    {
        on_ = on;
        if (!on)
            asked_ = 0;
    }
    bool on() const { return on_; }

    // A sentence comes, or the learner goes to it. In practice its question
    // is asked and the flight holds until the answer: true. Otherwise false,
    // and the lesson goes on as ever.
    bool sentenceComes(int sentence)
    {
        if (!on_ || !isSentence(sentence))
            return false;
        asked_ = sentence;
        return true;
    }

    // The sentence whose question is on show; 0 when none is.
    int asked() const { return asked_; }

    // Answers the question on show. Nothing (and no change) for a sentence
    // that is not asked, for a second answer to the same question, or for a
    // case that is neither answer.
    std::optional<Feedback> answer(int sentence, layout::Case answer)
    {
        if (sentence == 0 || sentence != asked_ || !isAnswer(answer))
            return std::nullopt;
        asked_ = 0;
        Feedback feedback{answer == caseOf(sentence), caseOf(sentence)};
        FirstAnswer& first = first_[static_cast<std::size_t>(sentence - 1)];
        feedback.first = first == FirstAnswer::None && !finished_;
        if (feedback.first)
            first = feedback.right ? FirstAnswer::Right : FirstAnswer::Wrong;
        return feedback;
    }

    // The farewell has come: the score is final. Coming again changes nothing.
    void finish()
    {
        finished_ = true;
        asked_ = 0;
    }
    bool finished() const { return finished_; }

    // Start: a new round, nothing answered. Practice stays on or off as the learner left it.
    void reset()
    {
        const bool on = on_;
        *this = PracticeRound{};
        on_ = on;
    }

    // Sentences answered right on their first answer, out of sentenceCount.
    int score() const
    {
        int right = 0;
        for (FirstAnswer first : first_)
            right += first == FirstAnswer::Right ? 1 : 0;
        return right;
    }

    // Sentences whose first answer was wrong, in the lesson's order, for the
    // farewell to list. A sentence never answered is not among them.
    std::vector<int> misses() const
    {
        std::vector<int> missed;
        for (std::size_t i = 0; i < first_.size(); ++i)
            if (first_[i] == FirstAnswer::Wrong)
                missed.push_back(static_cast<int>(i) + 1);
        return missed;
    }

    // Whether a sentence's first answer in this round was right; nothing
    // where it has none yet (or for a number that is no sentence).
    std::optional<bool> firstRight(int sentence) const
    {
        if (!isSentence(sentence) || first_[static_cast<std::size_t>(sentence - 1)] == FirstAnswer::None)
            return std::nullopt;
        return first_[static_cast<std::size_t>(sentence - 1)] == FirstAnswer::Right;
    }

    // A first answer from an earlier session of the same round, taken back
    // as it counted then. A sentence that already has one keeps it.
    void takeBack(int sentence, bool right)
    {
        if (isSentence(sentence) && !finished_ && first_[static_cast<std::size_t>(sentence - 1)] == FirstAnswer::None)
            first_[static_cast<std::size_t>(sentence - 1)] = right ? FirstAnswer::Right : FirstAnswer::Wrong;
    }

private:
    enum class FirstAnswer : unsigned char { None, Right, Wrong };

    std::array<FirstAnswer, sentenceCount> first_{};
    int asked_ = 0;
    bool on_ = false;
    bool finished_ = false;
};

} // namespace sommerfugl::practice
