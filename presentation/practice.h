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
#include <string>
#include <string_view>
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

// What practice asks: each sentence's case (Kasus), or each article that
// follows a two-way preposition in it (Artikkel), answered on the chart.
enum class Kind : unsigned char { Kasus, Artikkel };

// An article that follows a two-way preposition: the sentence it stands
// in, the preposition with it as the sentence writes them (a contraction
// in the lesson's notation, "In( da)s"), and the cell of the chart that
// holds it, which gives its case and gender.
struct ArticleGap {
    int sentence;
    std::string_view written;
    std::string_view cell;
};

// In the order they stand in the lesson.
// clang-format off
inline constexpr std::array<ArticleGap, 17> articleGaps{{
    {1, "In( da)s", "lblNA"},
    {2, "I(n de)m", "lblND"},
    {3, "Auf dem", "lblMD"},
    {4, "In der", "lblFD"},
    {5, "A(n de)m", "lblMD"},
    {6, "Auf dem", "lblMD"},
    {7, "an die", "lblFA"},
    {8, "An der", "lblFD"},
    {8, "hinter dem", "lblMD"},
    {9, "auf den", "lblMA"},
    {10, "Über dem", "lblMD"},
    {10, "an der", "lblFD"},
    {11, "Zwischen den", "lblPD"},
    {12, "Neben der", "lblFD"},
    {13, "Auf dem", "lblND"},
    {14, "unter dem", "lblMD"},
    {15, "an( da)s", "lblNA"},
}};
// clang-format on

constexpr int articleCount(int sentence)
{
    int count = 0;
    for (const ArticleGap& gap : articleGaps)
        count += gap.sentence == sentence ? 1 : 0;
    return count;
}

// The sentence's article at `index` (from 0); null past its last.
constexpr const ArticleGap* articleOf(int sentence, int index)
{
    for (const ArticleGap& gap : articleGaps)
        if (gap.sentence == sentence && index-- == 0)
            return &gap;
    return nullptr;
}

constexpr const layout::Control& cellOf(const ArticleGap& gap) { return *layout::findControl(gap.cell); }

// The gap a sentence shows for an article not yet answered: its
// preposition as read ("In" of "In( da)s", "In" of "I(n de)m"), then the
// blank; said, a pause.
inline constexpr std::string_view blank = "___";
inline constexpr std::string_view blankSaid = "…";

// The sentence with its articles from `answered` on left as gaps, each
// found after the one before it; the articles before stay as written.
inline std::string withGaps(int sentence, int answered, std::string_view shownBlank = blank)
{
    const std::string_view text = lessonZones[static_cast<std::size_t>(sentence - 1)].sentence;
    std::string shown;
    std::size_t from = 0;
    for (int i = 0; const ArticleGap* gap = articleOf(sentence, i); ++i) {
        const std::size_t at = text.find(gap->written, from);
        if (at == std::string_view::npos)
            continue;
        const std::size_t end = at + gap->written.size();
        if (i < answered) {
            shown.append(text.substr(from, end - from));
        } else {
            shown.append(text.substr(from, at - from));
            for (char c : gap->written.substr(0, gap->written.find(' ')))
                if (c != '(')
                    shown += c;
            shown += ' ';
            shown.append(shownBlank);
        }
        from = end;
    }
    shown.append(text.substr(from));
    return shown;
}

// Each article's cell is an article of the sentence's case, and each is
// found in its sentence after the one before it.
static_assert(
    [] {
        for (int sentence = 1; sentence <= sentenceCount; ++sentence) {
            const std::string_view text = lessonZones[static_cast<std::size_t>(sentence - 1)].sentence;
            std::size_t from = 0;
            if (articleCount(sentence) == 0)
                return false;
            // By the rows themselves, not by pointers: a sanitized build cannot compare those at compile time.
            for (const ArticleGap& gap : articleGaps) {
                if (gap.sentence != sentence)
                    continue;
                bool isArticleOfTheCase = false;
                for (const layout::Control& control : layout::controls)
                    isArticleOfTheCase = isArticleOfTheCase
                                         || (control.name == gap.cell && control.kind == layout::Kind::Article
                                             && control.grammaticalCase == caseOf(sentence));
                const std::size_t at = text.find(gap.written, from);
                if (!isArticleOfTheCase || at == std::string_view::npos)
                    return false;
                from = at + gap.written.size();
            }
        }
        return true;
    }(),
    "every sentence's articles stand in it, in its case");

struct ArticleFeedback {
    bool right;
    const ArticleGap* correct; // the article asked, whose cell the chart lights
    bool more;                 // another article of the sentence is asked now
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
        part_ = 0;
        return true;
    }

    // What is asked; a change begins a new round at the next sentence asked.
    void setKind(Kind kind)
    {
        if (kind != kind_)
            reset();
        kind_ = kind;
    }
    Kind kind() const { return kind_; }

    // The article of the asked sentence that is asked now, from 0.
    int part() const { return part_; }

    // The sentence whose question is on show; 0 when none is.
    int asked() const { return asked_; }

    // Answers the question on show. Nothing (and no change) for a sentence
    // that is not asked, for a second answer to the same question, or for a
    // case that is neither answer.
    std::optional<Feedback> answer(int sentence, layout::Case answer)
    {
        if (sentence == 0 || sentence != asked_ || !isAnswer(answer) || kind_ != Kind::Kasus)
            return std::nullopt;
        asked_ = 0;
        Feedback feedback{answer == caseOf(sentence), caseOf(sentence)};
        FirstAnswer& first = first_[static_cast<std::size_t>(sentence - 1)];
        feedback.first = first == FirstAnswer::None && !finished_;
        if (feedback.first)
            first = feedback.right ? FirstAnswer::Right : FirstAnswer::Wrong;
        return feedback;
    }

    // Answers the article asked with a cell of the chart. A sentence counts
    // as right when each of its articles was right at the first try, and as
    // missed at its first wrong one. Nothing for a cell that is no article,
    // or where no article is asked.
    std::optional<ArticleFeedback> answerArticle(int sentence, std::string_view cell)
    {
        const layout::Control* given = layout::findControl(cell);
        const ArticleGap* asked
            = kind_ == Kind::Artikkel && sentence != 0 && sentence == asked_ ? articleOf(sentence, part_) : nullptr;
        if (asked == nullptr || given == nullptr || given->kind != layout::Kind::Article)
            return std::nullopt;
        const bool right = given->name == asked->cell;
        FirstAnswer& first = first_[static_cast<std::size_t>(sentence - 1)];
        const bool more = ++part_ < articleCount(sentence);
        if (!more)
            asked_ = 0;
        if (first == FirstAnswer::None && !finished_ && (!right || !more))
            first = right ? FirstAnswer::Right : FirstAnswer::Wrong;
        return ArticleFeedback{right, asked, more};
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
        const Kind kind = kind_;
        *this = PracticeRound{};
        on_ = on;
        kind_ = kind;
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
    int part_ = 0;
    Kind kind_ = Kind::Kasus;
    bool on_ = false;
    bool finished_ = false;
};

} // namespace sommerfugl::practice
