// SPDX-License-Identifier: GPL-3.0-or-later
// Practice: each sentence asks for its case when it comes, the first answer
// counts, the sentences missed are listed at the farewell, and the learner
// reads the feedback and the score in Norwegian.
#include "lesson_facts.h"
#include "practice.h"
#include "test_support.h"
#include "words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;
using practice::PracticeRound;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using enum layout::Case;

// Each sentence's case, as the lesson colours it: the accusative where the
// butterfly moves to a place (into the room, to the wall, onto the table,
// to the window), the dative everywhere else.
constexpr std::array<layout::Case, 15> lessonCases{
    Akk, Dat, Dat, Dat, Dat, Dat, Akk, Dat, Akk, Dat, Dat, Dat, Dat, Dat, Akk,
};

} // namespace

TEST(Practice, EachSentenceAsksForTheCaseTheLessonGivesIt)
{
    for (int sentence = 1; sentence <= 15; ++sentence)
        EXPECT_EQ(practice::caseOf(sentence), lessonCases[static_cast<std::size_t>(sentence - 1)])
            << "sentence " << sentence;
    EXPECT_EQ(sentenceCount, 15);
}

TEST(Practice, AFlightLeftAloneAsksEachSentenceOnceOnTheTickItFirstShows)
{
    RecordedFlight f;
    f.flight.restart();
    std::vector<int> coming;
    std::vector<int> comingTicks;
    std::string shown;
    int farewellFrom = 0;
    for (int tick = 1; tick <= 1700; ++tick) {
        const FlightState before = f.state();
        f.flight.tick();
        const int sentence = sentenceComing(before, f.state());
        const std::string& caption = f.window.caption(Label::lblMelding);
        const bool newSentence = caption != shown && !caption.empty() && caption != farewell;
        shown = caption;
        ASSERT_EQ(sentence != 0, newSentence) << "tick " << tick << ": \"" << caption << "\"";
        if (sentence != 0) {
            coming.push_back(sentence);
            comingTicks.push_back(tick);
        }
        if (farewellOnShow(f.state())) {
            ASSERT_EQ(caption, farewell) << "tick " << tick;
            if (farewellFrom == 0)
                farewellFrom = tick;
        } else {
            ASSERT_EQ(farewellFrom, 0) << "the farewell went at tick " << tick;
        }
    }
    EXPECT_THAT(coming, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    // The first ticks of the zones, from their show windows: left 110, 1240,
    // then after the turn at tick 796 (left 7960) 7900, 6330 and 1750.
    EXPECT_EQ(comingTicks[0], 11);
    EXPECT_EQ(comingTicks[1], 124);
    EXPECT_EQ(comingTicks[7], 802);
    EXPECT_EQ(comingTicks[9], 959);
    EXPECT_EQ(comingTicks[14], 1417);
    EXPECT_EQ(farewellFrom, 1516);
}

TEST(Practice, AFlightHeldAtASentenceDoesNotAskItAgainWhenItGoesOn)
{
    RecordedFlight f;
    f.restartAndRunTo(10);
    const FlightState before = f.state();
    f.flight.tick();
    ASSERT_EQ(sentenceComing(before, f.state()), 1);
    // Held for the answer: no tick; then the flight goes on through the zone.
    for (int tick = 12; tick < 118; ++tick) {
        const FlightState held = f.state();
        f.flight.tick();
        ASSERT_EQ(sentenceComing(held, f.state()), 0) << "tick " << tick;
        ASSERT_EQ(sentenceOnShow(f.state()), 1) << "tick " << tick;
    }
}

namespace {

// One moment of a round: a sentence comes (or the learner goes to it) and
// the learner answers, with what the learner should then read.
struct Step {
    int sentence;
    layout::Case answer;
    bool right;
    const char* feedback;
};

} // namespace

TEST(Practice, AWholeRoundCountsFirstAnswersAndListsTheMissesInLessonOrder)
{
    constexpr const char* rightDativ = "Riktig: dativ – på stedet.";
    constexpr const char* rightAkkusativ = "Riktig: akkusativ – til stedet.";
    constexpr const char* wrongDativ = "Ikke helt: dativ – på stedet.";
    constexpr const char* wrongAkkusativ = "Ikke helt: akkusativ – til stedet.";
    const std::vector<Step> steps{
        {1, Dat, false, wrongAkkusativ},
        {2, Dat, true, rightDativ},
        {3, Akk, false, wrongDativ},
        {4, Dat, true, rightDativ},
        {5, Akk, false, wrongDativ},
        // The learner goes back to sentence 3; the flight plays on from there.
        {3, Dat, true, rightDativ},  // right now, still missed
        {4, Akk, false, wrongDativ}, // wrong now, still right
        {5, Dat, true, rightDativ},  // right now, still missed
        {6, Dat, true, rightDativ},
        {7, Akk, true, rightAkkusativ},
        {8, Dat, true, rightDativ},
        {9, Dat, false, wrongAkkusativ},
        {10, Dat, true, rightDativ},
        {11, Dat, true, rightDativ},
        {12, Akk, false, wrongDativ},
        {13, Dat, true, rightDativ},
        {14, Dat, true, rightDativ},
        {15, Akk, true, rightAkkusativ},
    };
    PracticeRound round;
    round.setOn(true);
    for (const Step& step : steps) {
        ASSERT_TRUE(round.sentenceComes(step.sentence)) << "in practice, sentence " << step.sentence << " holds";
        EXPECT_EQ(round.asked(), step.sentence);
        const auto feedback = round.answer(step.sentence, step.answer);
        ASSERT_TRUE(feedback) << "sentence " << step.sentence;
        EXPECT_EQ(feedback->right, step.right) << "sentence " << step.sentence;
        EXPECT_EQ(feedback->correct, lessonCases[static_cast<std::size_t>(step.sentence - 1)])
            << "the chart lights the sentence's own case, sentence " << step.sentence;
        EXPECT_EQ(words::feedback(feedback->right, feedback->correct), step.feedback) << "sentence " << step.sentence;
        EXPECT_EQ(round.asked(), 0) << "answered, the flight goes on";
        // A key pressed twice answers nothing more.
        EXPECT_FALSE(round.answer(step.sentence, step.answer == Dat ? Akk : Dat)) << "sentence " << step.sentence;
    }
    round.finish();
    EXPECT_TRUE(round.finished());
    EXPECT_EQ(round.score(), 10);
    EXPECT_THAT(round.misses(), ElementsAre(1, 3, 5, 9, 12));
    EXPECT_EQ(words::scoreLine(round.score(), sentenceCount), "Du fikk 10 av 15 riktig.");

    // After the farewell a sentence gone to still asks and answers, but the score stands.
    ASSERT_TRUE(round.sentenceComes(9));
    const auto late = round.answer(9, Akk);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->right);
    EXPECT_EQ(round.score(), 10);
    EXPECT_THAT(round.misses(), ElementsAre(1, 3, 5, 9, 12));

    // Start: a new round, still in practice.
    round.reset();
    EXPECT_TRUE(round.on());
    EXPECT_FALSE(round.finished());
    EXPECT_EQ(round.score(), 0);
    EXPECT_THAT(round.misses(), IsEmpty());
    ASSERT_TRUE(round.sentenceComes(1));
    ASSERT_TRUE(round.answer(1, Akk));
    EXPECT_EQ(round.score(), 1);
}

TEST(Practice, OnlyTheQuestionOnShowTakesAnAnswer)
{
    PracticeRound round;
    round.setOn(true);
    EXPECT_FALSE(round.answer(1, Akk)) << "no question on show";
    ASSERT_TRUE(round.sentenceComes(2));
    EXPECT_FALSE(round.answer(1, Dat)) << "a sentence not asked";
    EXPECT_FALSE(round.answer(2, Nom)) << "not one of the two answers";
    EXPECT_FALSE(round.answer(2, NoCase));
    EXPECT_EQ(round.asked(), 2) << "the question waits for a real answer";
    EXPECT_FALSE(round.sentenceComes(0));
    EXPECT_FALSE(round.sentenceComes(16));
    EXPECT_EQ(round.asked(), 2);
    EXPECT_TRUE(round.answer(2, Dat));
    EXPECT_EQ(round.score(), 1);
    EXPECT_THAT(round.misses(), IsEmpty());
}

TEST(Practice, TurnedOffTheLessonPlaysOnAsAFilm)
{
    PracticeRound round;
    EXPECT_FALSE(round.on()) << "off when the page opens";
    EXPECT_FALSE(round.sentenceComes(1)) << "off, a sentence does not hold the flight";
    EXPECT_EQ(round.asked(), 0);

    round.setOn(true);
    ASSERT_TRUE(round.sentenceComes(4));
    round.setOn(false);
    EXPECT_EQ(round.asked(), 0) << "the question goes with practice";
    EXPECT_FALSE(round.answer(4, Dat)) << "a late D answers nothing";
    EXPECT_FALSE(round.sentenceComes(5));
    EXPECT_EQ(round.score(), 0);

    // On again in the same flight: the round goes on where it was.
    round.setOn(true);
    ASSERT_TRUE(round.sentenceComes(6));
    ASSERT_TRUE(round.answer(6, Akk));
    EXPECT_EQ(round.score(), 0);
    EXPECT_THAT(round.misses(), ElementsAre(6));
}

TEST(PracticeWords, FeedbackNamesTheCorrectCaseAndWhatItMeans)
{
    struct Row {
        bool right;
        layout::Case correct;
        const char* text;
    };
    const std::vector<Row> cases{
        {true, Dat, "Riktig: dativ – på stedet."},
        {true, Akk, "Riktig: akkusativ – til stedet."},
        {false, Dat, "Ikke helt: dativ – på stedet."},
        {false, Akk, "Ikke helt: akkusativ – til stedet."},
    };
    for (const Row& c : cases)
        EXPECT_EQ(words::feedback(c.right, c.correct), c.text);
}

TEST(PracticeWords, TheScoreLineCarriesTheNumbers)
{
    EXPECT_EQ(words::scoreLine(0, 15), "Du fikk 0 av 15 riktig.");
    EXPECT_EQ(words::scoreLine(1, 15), "Du fikk 1 av 15 riktig.");
    EXPECT_EQ(words::scoreLine(12, 15), "Du fikk 12 av 15 riktig.");
    EXPECT_EQ(words::scoreLine(15, 15), "Du fikk 15 av 15 riktig.");
}

// What practice says to a learner in each written standard, as the lesson
// writes it: the toggle, the question, the answers and their keys, the
// feedback on a first answer, the score and the heading of the sentences missed.
TEST(PracticeWords, WhatALearnerReadsInEachStandard)
{
    const Json& facts = lessonFacts()["practice"];
    const std::vector<std::pair<std::string, layout::Case>> answers{{"Dativ", Dat}, {"Akkusativ", Akk}};
    for (const char* code : {"nb", "nn"}) {
        SCOPED_TRACE(code);
        words::Language language;
        ASSERT_TRUE(words::findLanguage(code, language));
        const Json& texts = facts[code];
        const auto read = [&](std::string_view source) { return std::string(words::translated(source, language)); };
        const auto expected = [](const Json& text) { return text.get<std::string>(); };
        EXPECT_EQ(read(words::practiceCaption), expected(texts["toggle"]));
        EXPECT_EQ(read(words::practiceQuestion), expected(texts["question"]));
        for (const auto& [name, answer] : answers) {
            EXPECT_EQ(read(words::answerCaption(answer)), expected(texts["answers"][name]));
            EXPECT_EQ(std::string(1, words::answerKey(answer)), expected(facts["keys"][name]));
            EXPECT_EQ(read(words::feedback(true, answer)), expected(texts["right"][name]));
            EXPECT_EQ(read(words::feedback(false, answer)), expected(texts["wrong"][name]));
        }
        EXPECT_EQ(words::scoreLine(12, 15, language), expected(texts["score"]));
        EXPECT_EQ(read(words::missedHeading), expected(texts["missed"]));
    }
    // One key, one action: the toggle's key is none of the others.
    const std::vector<char> taken{words::pauseKey, words::readAloudKey, words::answerKey(Dat), words::answerKey(Akk)};
    for (char key : taken)
        EXPECT_NE(words::practiceKey, key);
    EXPECT_FALSE(words::practiceDescription.empty());
}
