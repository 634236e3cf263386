// SPDX-License-Identifier: GPL-3.0-or-later
// Practice beside the real flight, as both editions run it: what the learner
// is asked, told and scored as the flight ticks, holds at a question, is sent
// to a sentence, started again and left to play on as a film. The sentences
// and their cases come from tests/lesson.json.
#include "lesson_facts.h"
#include "practice_session.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;
using practice::News;
using practice::PracticeSession;
using practice::Score;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

constexpr int lessonSentences = 15;
constexpr int theFarewell = lessonSentences + 1;

layout::Case otherCase(layout::Case c) { return c == layout::Case::Dat ? layout::Case::Akk : layout::Case::Dat; }

// What the learner reads after an answer, for a sentence of that case.
std::string feedbackFor(bool right, layout::Case correct)
{
    return std::string(right ? "Riktig: " : "Ikke helt: ")
           + (correct == layout::Case::Dat ? "dativ – på stedet." : "akkusativ – til stedet.");
}

// The flight and practice beside it, driven as a learner drives them: each
// tick is one step; a question holds the flight until the learner answers.
struct Lesson {
    Lesson() { f.flight.restart(); }

    News tick()
    {
        const FlightState before = f.state();
        f.flight.tick();
        ++ticks;
        return session.stepped(before, f.state(), false);
    }

    News goTo(int number)
    {
        const FlightState before = f.state();
        f.flight.goToSentence(number);
        return session.stepped(before, f.state(), true);
    }

    News start()
    {
        f.flight.restart();
        ticks = 0;
        return session.start();
    }

    const std::string& message() const { return f.window.caption(Label::lblMelding); }

    RecordedFlight f;
    PracticeSession session;
    int ticks = 0;
};

// The sentences the learner answers wrong in the round below.
const std::vector<int> wrongOnes{2, 7, 11};

} // namespace

TEST(PracticeSession, ARoundAsksEachSentenceOnceOnTheTickItFirstShowsAndScoresItAtTheFarewell)
{
    Lesson lesson;
    lesson.session.setOn(true);
    std::vector<int> asked;
    std::vector<Score> scores;
    std::string shown;
    bool farewellSeen = false;
    for (int tick = 1; tick <= 1700; ++tick) {
        const News news = lesson.tick();
        const std::string& message = lesson.message();
        const bool cameNow = message != shown && !message.empty() && message != farewellSentence();
        shown = message;
        if (news.asked != 0) {
            const int sentence = news.asked;
            asked.push_back(sentence);
            ASSERT_TRUE(cameNow) << "tick " << tick << " asked " << sentence << " while the message said \"" << message
                                 << "\"";
            ASSERT_EQ(message, zoneSentence(sentence)) << "tick " << tick;
            EXPECT_TRUE(news.told);
            EXPECT_TRUE(news.question) << "the question holds the flight";
            EXPECT_TRUE(lesson.session.question());
            EXPECT_EQ(news.questionText, "Dativ eller akkusativ?");
            // Held, the flight ticks no more; the learner answers.
            const bool right = std::find(wrongOnes.begin(), wrongOnes.end(), sentence) == wrongOnes.end();
            const layout::Case correct = zoneCase(sentence);
            const News answered = lesson.session.answer(right ? correct : otherCase(correct));
            EXPECT_TRUE(answered.told);
            EXPECT_FALSE(answered.question) << "answered, the flight goes on";
            EXPECT_EQ(answered.feedback, feedbackFor(right, correct)) << "sentence " << sentence;
            EXPECT_FALSE(lesson.session.answer(correct).told) << "a second key answers nothing";
            continue;
        }
        ASSERT_FALSE(cameNow) << "tick " << tick << ": \"" << message << "\" came without its question";
        if (news.score) {
            ASSERT_EQ(message, farewellSentence()) << "the score comes with the farewell, tick " << tick;
            scores.push_back(*news.score);
        } else {
            EXPECT_FALSE(news.told) << "tick " << tick << ": nothing for practice to tell";
        }
        farewellSeen = farewellSeen || message == farewellSentence();
    }
    EXPECT_TRUE(farewellSeen);
    std::vector<int> all;
    for (int n = 1; n <= lessonSentences; ++n)
        all.push_back(n);
    EXPECT_THAT(asked, ElementsAreArray(all));
    ASSERT_EQ(scores.size(), 1u) << "the score once per round";
    EXPECT_EQ(scores[0].right, lessonSentences - static_cast<int>(wrongOnes.size()));
    EXPECT_EQ(scores[0].total, lessonSentences);
    EXPECT_THAT(scores[0].missed, ElementsAreArray(wrongOnes));
    EXPECT_EQ(scores[0].text, "Du fikk 12 av 15 riktig.");
    EXPECT_EQ(scores[0].missedHeading, "Se på disse setningene igjen:");
}

TEST(PracticeSession, AFlightHeldAtAQuestionIsNotAskedAgainWhenItGoesOn)
{
    Lesson lesson;
    lesson.session.setOn(true);
    News news;
    while (news.asked == 0)
        news = lesson.tick();
    ASSERT_EQ(news.asked, 1);
    // An event that leaves the flight where it stood (Pause, a resume) asks nothing.
    const FlightState held = lesson.f.state();
    EXPECT_FALSE(lesson.session.stepped(held, held, false).told);
    EXPECT_TRUE(lesson.session.question());
    ASSERT_TRUE(lesson.session.answer(zoneCase(1)).told);
    // On through the rest of the sentence's zone: nothing more is asked.
    while (lesson.message() == zoneSentence(1)) {
        news = lesson.tick();
        ASSERT_EQ(news.asked, 0) << "tick " << lesson.ticks;
    }
}

TEST(PracticeSession, GoingToASentenceAsksItEvenTheOneOnShow)
{
    Lesson lesson;
    lesson.session.setOn(true);
    News news = lesson.goTo(5);
    EXPECT_EQ(lesson.message(), zoneSentence(5));
    EXPECT_EQ(news.asked, 5);
    EXPECT_TRUE(news.question);
    // Again, with its question standing: asked again, to be heard again.
    news = lesson.goTo(5);
    EXPECT_EQ(news.asked, 5);
    EXPECT_TRUE(news.question);
    news = lesson.goTo(9);
    EXPECT_EQ(news.asked, 9);
    const News answered = lesson.session.answer(otherCase(zoneCase(9)));
    EXPECT_EQ(answered.feedback, feedbackFor(false, zoneCase(9)));
    // To the farewell with a question standing: the question goes, the score comes.
    ASSERT_EQ(lesson.goTo(12).asked, 12);
    news = lesson.goTo(theFarewell);
    EXPECT_EQ(lesson.message(), farewellSentence());
    EXPECT_TRUE(news.told);
    EXPECT_FALSE(news.question);
    EXPECT_FALSE(lesson.session.question());
    ASSERT_TRUE(news.score);
    EXPECT_EQ(news.score->right, 0);
    EXPECT_THAT(news.score->missed, ElementsAre(9));
    EXPECT_EQ(news.score->text, "Du fikk 0 av 15 riktig.");
    // The farewell again in the same round: the score stands, said once.
    EXPECT_FALSE(lesson.goTo(theFarewell).score);
}

TEST(PracticeSession, StartBeginsANewRoundWithItsOwnScore)
{
    Lesson lesson;
    lesson.session.setOn(true);
    ASSERT_EQ(lesson.goTo(3).asked, 3);
    ASSERT_TRUE(lesson.session.answer(zoneCase(3)).told);
    ASSERT_TRUE(lesson.goTo(theFarewell).score);
    ASSERT_EQ(lesson.goTo(4).asked, 4);

    const News news = lesson.start();
    EXPECT_TRUE(news.told);
    EXPECT_TRUE(news.reset);
    EXPECT_FALSE(news.question) << "the question of the old round goes";
    EXPECT_FALSE(lesson.session.question());
    EXPECT_TRUE(lesson.session.on()) << "practice stays on";
    EXPECT_FALSE(lesson.session.answer(zoneCase(4)).told);

    // The new round asks from the first sentence, and scores only its own answers.
    News asked;
    while (asked.asked == 0)
        asked = lesson.tick();
    EXPECT_EQ(asked.asked, 1);
    ASSERT_TRUE(lesson.session.answer(otherCase(zoneCase(1))).told);
    const News farewell = lesson.goTo(theFarewell);
    ASSERT_TRUE(farewell.score) << "each round has its farewell";
    EXPECT_EQ(farewell.score->right, 0);
    EXPECT_THAT(farewell.score->missed, ElementsAre(1));
}

TEST(PracticeSession, TurnedOffTheQuestionGoesAndTheFlightPlaysOnAsAFilm)
{
    Lesson lesson;
    lesson.session.setOn(true);
    ASSERT_EQ(lesson.goTo(6).asked, 6);
    const News off = lesson.session.setOn(false);
    EXPECT_TRUE(off.told);
    EXPECT_TRUE(off.off);
    EXPECT_FALSE(off.question);
    EXPECT_FALSE(lesson.session.question()) << "nothing holds the flight";
    EXPECT_FALSE(lesson.session.answer(zoneCase(6)).told) << "a late D or A answers nothing";
    // On through the sentences that come and the farewell: nothing asked, no score.
    while (lesson.message() != farewellSentence() && lesson.ticks < 1700)
        ASSERT_FALSE(lesson.tick().told) << "tick " << lesson.ticks;
    EXPECT_EQ(lesson.message(), farewellSentence());
    EXPECT_FALSE(lesson.goTo(2).told) << "off, going to a sentence asks nothing";
}

TEST(PracticeSession, AnotherStandardGivesWhatPracticeShowsAgainInIt)
{
    words::Language nynorsk;
    ASSERT_TRUE(words::findLanguage("nn", nynorsk));
    Lesson lesson;
    lesson.session.setOn(true);
    EXPECT_FALSE(lesson.session.setLanguage(nynorsk).told) << "nothing on show, nothing to give again";

    ASSERT_EQ(lesson.goTo(2).asked, 2);
    News news = lesson.session.setLanguage(nynorsk);
    EXPECT_TRUE(news.told);
    EXPECT_TRUE(news.question);
    EXPECT_EQ(news.asked, 0) << "the same question, not a new one";
    EXPECT_EQ(news.questionText, "Dativ eller akkusativ?");

    ASSERT_EQ(zoneCase(2), layout::Case::Dat);
    EXPECT_EQ(lesson.session.answer(layout::Case::Dat).feedback, "Rett: dativ – på staden.");
    news = lesson.session.setLanguage(words::bokmaal);
    EXPECT_EQ(news.feedback, "Riktig: dativ – på stedet.");
    EXPECT_FALSE(news.question);

    lesson.session.setLanguage(nynorsk);
    news = lesson.goTo(theFarewell);
    ASSERT_TRUE(news.score);
    EXPECT_EQ(news.score->text, "Du fekk 1 av 15 rett.");
    EXPECT_EQ(news.score->missedHeading, "Sjå på desse setningane igjen:");
    news = lesson.session.setLanguage(words::bokmaal);
    ASSERT_TRUE(news.score) << "the score stands until Start, in the standard in force";
    EXPECT_EQ(news.score->text, "Du fikk 1 av 15 riktig.");
    EXPECT_TRUE(news.feedback.empty()) << "the farewell's score takes the feedback's place";
}

// What a teacher's report and a learner's return are made of: each
// question's first answer, once, with what was expected, and the round as
// kept, which a later session takes back to the same score.
TEST(PracticeSession, EachFirstAnswerIsReportedOnceAndTheRoundAsKeptComesBackToTheSameScore)
{
    Lesson lesson;
    EXPECT_EQ(lesson.session.setOn(true).kept, "1K+...............") << "practice on, nothing answered";
    // Sentences 3 and 5 answered with their own case, 9 with the other; 3 again, then wrong.
    const struct {
        int sentence;
        bool right;
        bool reported;
    } answers[] = {{3, true, true}, {9, false, true}, {3, false, false}, {5, true, true}};
    for (const auto& row : answers) {
        ASSERT_EQ(lesson.goTo(row.sentence).asked, row.sentence);
        const layout::Case correct = zoneCase(row.sentence);
        const News news = lesson.session.answer(row.right ? correct : otherCase(correct));
        ASSERT_EQ(news.answered.has_value(), row.reported) << "sentence " << row.sentence;
        if (!row.reported) {
            EXPECT_TRUE(news.kept.empty()) << "a second answer changes nothing kept";
            continue;
        }
        const char expected = correct == layout::Case::Dat ? 'd' : 'a';
        const char given = row.right ? expected : (expected == 'd' ? 'a' : 'd');
        EXPECT_EQ(news.answered->kind, 'K');
        EXPECT_EQ(news.answered->sentence, row.sentence);
        EXPECT_EQ(news.answered->place, 0);
        EXPECT_EQ(news.answered->given, given);
        EXPECT_EQ(news.answered->expected, expected);
        EXPECT_EQ(news.answered->right, row.right);
        EXPECT_EQ(news.kept[2 + static_cast<std::size_t>(row.sentence)], given) << news.kept;
    }
    const std::string kept = lesson.session.keptRound();
    EXPECT_LT(kept.size(), 64u);

    // A later session takes it back: what was answered counts, and is not reported again.
    Lesson later;
    ASSERT_TRUE(later.session.restore(kept));
    EXPECT_TRUE(later.session.on());
    EXPECT_EQ(later.session.keptRound(), kept);
    ASSERT_EQ(later.goTo(3).asked, 3);
    EXPECT_FALSE(later.session.answer(otherCase(zoneCase(3))).answered) << "sentence 3 was answered before";
    ASSERT_EQ(later.goTo(12).asked, 12);
    EXPECT_TRUE(later.session.answer(zoneCase(12)).answered);
    const News farewell = later.goTo(theFarewell);
    ASSERT_TRUE(farewell.score);
    EXPECT_EQ(farewell.score->right, 3) << "3 and 5 before, 12 now";
    EXPECT_THAT(farewell.score->missed, ElementsAre(9));

    // Start: a new round, kept as empty; off is kept too.
    EXPECT_EQ(later.start().kept, "1K+...............");
    EXPECT_EQ(later.session.setOn(false).kept, "1K-...............");
}

TEST(PracticeSession, ARoundKeptInAnotherFormIsNotTakenBackAndChangesNothing)
{
    Lesson lesson;
    lesson.session.setOn(true);
    ASSERT_EQ(lesson.goTo(2).asked, 2);
    for (const char* unreadable :
         {"", "1K+", "1K+..............", "1K+................", "2K+...............", "1X+...............",
          "1K*...............", "1K+......x........", "{\"round\":1}", "1K+....\n.........."}) {
        EXPECT_FALSE(lesson.session.restore(unreadable)) << '"' << unreadable << '"';
        EXPECT_TRUE(lesson.session.question()) << "the question on show stands";
    }
    EXPECT_EQ(lesson.session.keptRound(), "1K+...............");
}
