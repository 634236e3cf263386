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
#include <optional>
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

namespace {

// What the learner reads after an article's answer: the article asked, its case and gender, and why.
std::string articleFeedbackFor(bool right, const GapArticle& article)
{
    const bool dative = article.caseName == "Dativ";
    return std::string(right ? "Riktig: " : "Ikke helt: ") + article.article + " – " + (dative ? "dativ" : "akkusativ")
           + ", " + article.gender + (dative ? ": på stedet." : ": til stedet.");
}

// A wrong cell a learner might press: the same gender's article in the nominative's row.
std::string wrongCellFor(const GapArticle& article)
{
    for (const auto& cell : factArticles())
        if (cell["gender"] == article.gender && cell["case"] == "Nominativ")
            return cell["name"];
    return {};
}

// The sentence as asked for its article `part`: those before it answered, the rest gaps.
std::string gappedAt(int sentence, int part)
{
    std::string text = zoneGapped(sentence);
    const std::vector<GapArticle> articles = zoneGapArticles(sentence);
    for (int i = 0; i < part; ++i)
        text.replace(text.find("___"), 3, articles[static_cast<std::size_t>(i)].article);
    return text;
}

// The articles the learner answers wrong in the round below, by sentence and
// article: a sentence's first, the second of a sentence with two, and a contraction's.
struct Miss {
    int sentence, part;
};
const std::vector<Miss> articleMisses{{2, 0}, {8, 1}, {15, 0}};

} // namespace

TEST(PracticeSession, AnArticleRoundAsksEachArticleInTurnOnTheChartAndScoresWholeSentences)
{
    Lesson lesson;
    lesson.session.setOn(true);
    EXPECT_EQ(lesson.session.kind(), practice::Kind::Kasus) << "the case is asked unless the learner chooses";
    EXPECT_FALSE(lesson.session.setKind(practice::Kind::Artikkel).question) << "nothing asked yet";
    EXPECT_FALSE(lesson.session.setKind(practice::Kind::Artikkel).told) << "the same kind again changes nothing";
    std::vector<int> asked;
    std::optional<Score> score;
    for (int tick = 1; tick <= 1700 && !score; ++tick) {
        const News news = lesson.tick();
        score = news.score;
        if (news.asked == 0)
            continue;
        const int sentence = news.asked;
        asked.push_back(sentence);
        const std::vector<GapArticle> articles = zoneGapArticles(sentence);
        ASSERT_FALSE(articles.empty()) << "sentence " << sentence;
        News question = news;
        for (int part = 0; part < static_cast<int>(articles.size()); ++part) {
            const GapArticle& article = articles[static_cast<std::size_t>(part)];
            SCOPED_TRACE("sentence " + std::to_string(sentence) + ", article " + std::to_string(part + 1));
            ASSERT_FALSE(article.cell.empty());
            EXPECT_TRUE(question.question);
            EXPECT_EQ(question.kind, practice::Kind::Artikkel);
            EXPECT_EQ(question.questionText, "Hvilken artikkel?");
            ASSERT_TRUE(question.gapped);
            EXPECT_EQ(question.gapped->sentence, sentence);
            EXPECT_EQ(question.gapped->text, gappedAt(sentence, part));
            EXPECT_EQ(question.gapped->spoken.find("___"), std::string::npos) << "the gap is heard as a pause";
            EXPECT_EQ(lesson.session.answer(zoneCase(sentence)).told, false) << "D or A answers no article";
            const bool right = std::none_of(articleMisses.begin(), articleMisses.end(), [&](const Miss& miss) {
                return miss.sentence == sentence && miss.part == part;
            });
            const News answered = lesson.session.answerArticle(right ? article.cell : wrongCellFor(article));
            EXPECT_EQ(answered.feedback, articleFeedbackFor(right, article));
            EXPECT_EQ(answered.cell, article.cell) << "the chart lights the right cell, whatever was pressed";
            const bool last = part + 1 == static_cast<int>(articles.size());
            EXPECT_EQ(answered.question, !last) << "the next article is asked at once";
            EXPECT_EQ(lesson.session.question(), !last);
            EXPECT_EQ(answered.whole, last) << "answered in full, the sentence shows whole";
            EXPECT_EQ(answered.gapped.has_value(), !last);
            question = answered;
        }
        EXPECT_FALSE(lesson.session.answerArticle(articles.front().cell).told) << "a second press answers nothing";
    }
    std::vector<int> all;
    for (int n = 1; n <= lessonSentences; ++n)
        all.push_back(n);
    EXPECT_THAT(asked, ElementsAreArray(all));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->right, 12);
    EXPECT_THAT(score->missed, ElementsAre(2, 8, 15));
    EXPECT_EQ(score->text, "Du fikk 12 av 15 riktig.");
}

TEST(PracticeSession, AnArticleSentenceLeftHalfAnsweredCountsOnlyWhenAnsweredWhole)
{
    Lesson lesson;
    lesson.session.setOn(true);
    lesson.session.setKind(practice::Kind::Artikkel);
    const std::vector<GapArticle> eight = zoneGapArticles(8);
    ASSERT_EQ(eight.size(), 2u);
    ASSERT_EQ(lesson.goTo(8).asked, 8);
    ASSERT_TRUE(lesson.session.answerArticle(eight[0].cell).question);
    // Away before the second article, and back: both are asked again, from the first.
    ASSERT_EQ(lesson.goTo(9).asked, 9);
    News news = lesson.goTo(8);
    ASSERT_TRUE(news.gapped);
    EXPECT_EQ(news.gapped->text, zoneGapped(8));
    EXPECT_EQ(lesson.session.answerArticle(eight[0].cell).cell, eight[0].cell);
    EXPECT_TRUE(lesson.session.answerArticle(eight[1].cell).whole);
    // Ten: the first right, the second wrong; then right on a second visit, which does not count.
    const std::vector<GapArticle> ten = zoneGapArticles(10);
    ASSERT_EQ(lesson.goTo(10).asked, 10);
    lesson.session.answerArticle(ten[0].cell);
    lesson.session.answerArticle(wrongCellFor(ten[1]));
    lesson.goTo(10);
    lesson.session.answerArticle(ten[0].cell);
    lesson.session.answerArticle(ten[1].cell);
    news = lesson.goTo(theFarewell);
    ASSERT_TRUE(news.score);
    EXPECT_EQ(news.score->right, 1) << "eight, whole and right";
    EXPECT_THAT(news.score->missed, ElementsAre(10));
}

TEST(PracticeSession, ChoosingTheOtherKindAsksTheSentenceOnShowAgainInANewRound)
{
    Lesson lesson;
    lesson.session.setOn(true);
    ASSERT_TRUE(lesson.session.answer(otherCase(zoneCase(3))).told == false);
    ASSERT_EQ(lesson.goTo(3).asked, 3);
    ASSERT_FALSE(lesson.session.answer(otherCase(zoneCase(3))).feedback.empty());
    ASSERT_EQ(lesson.goTo(1).asked, 1);
    News news = lesson.session.setKind(practice::Kind::Artikkel);
    EXPECT_TRUE(news.reset) << "a new round: the miss of the case round goes";
    EXPECT_EQ(news.asked, 1);
    EXPECT_EQ(news.questionText, "Hvilken artikkel?");
    ASSERT_TRUE(news.gapped);
    EXPECT_EQ(news.gapped->text, zoneGapped(1));
    // Back to the case with the gap on show: the sentence shows whole, its case asked.
    news = lesson.session.setKind(practice::Kind::Kasus);
    EXPECT_TRUE(news.whole);
    EXPECT_FALSE(news.gapped);
    EXPECT_EQ(news.questionText, "Dativ eller akkusativ?");
    EXPECT_TRUE(lesson.session.answer(zoneCase(1)).told);
    // Off with a gap on show: the sentence shows whole and the flight plays on.
    lesson.session.setKind(practice::Kind::Artikkel);
    ASSERT_TRUE(lesson.goTo(4).gapped);
    news = lesson.session.setOn(false);
    EXPECT_TRUE(news.whole);
    EXPECT_FALSE(lesson.session.question());
    news = lesson.goTo(theFarewell);
    EXPECT_FALSE(news.told) << "off: no score";
}

TEST(PracticeSession, AnArticleFeedbackIsGivenAgainInTheOtherStandard)
{
    words::Language nynorsk;
    ASSERT_TRUE(words::findLanguage("nn", nynorsk));
    Lesson lesson;
    lesson.session.setOn(true);
    lesson.session.setKind(practice::Kind::Artikkel);
    const GapArticle article = zoneGapArticles(14).front();
    ASSERT_EQ(lesson.goTo(14).asked, 14);
    const News again = lesson.session.setLanguage(nynorsk);
    EXPECT_EQ(again.questionText, "Kva for ein artikkel?");
    EXPECT_EQ(again.kind, practice::Kind::Artikkel) << "still answered on the chart";
    EXPECT_EQ(lesson.session.answerArticle(wrongCellFor(article)).feedback,
              "Ikkje heilt: " + article.article + " – dativ, " + article.gender + ": på staden.");
    EXPECT_EQ(lesson.session.setLanguage(words::bokmaal).feedback, articleFeedbackFor(false, article));
}

// An article round in a teacher's report and a learner's return: each
// article's first answer reported by its place in the sentence and its cell
// (a letter from "a" in the chart's order: rows by case, columns by gender),
// and the round kept by sentence, right or wrong, which a later session
// takes back as an article round with the same score.
TEST(PracticeSession, AnArticleRoundReportsEachArticleAndComesBackAsAnArticleRound)
{
    const auto letterOf = [](const std::string& cell) {
        const Json& cells = factArticles();
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i]["name"] == cell)
                return static_cast<char>('a' + i);
        return '?';
    };
    Lesson lesson;
    lesson.session.setOn(true);
    EXPECT_EQ(lesson.session.setKind(practice::Kind::Artikkel).kept, "") << "nothing answered to keep yet";
    EXPECT_EQ(lesson.session.keptRound(), "1A+...............");
    // Sentence 8: its first article right, its second wrong; then 3 right.
    const std::vector<GapArticle> eight = zoneGapArticles(8);
    ASSERT_EQ(eight.size(), 2u);
    ASSERT_EQ(lesson.goTo(8).asked, 8);
    const struct {
        int sentence;
        GapArticle article;
        bool right;
        int place;
    } answers[] = {{8, eight[0], true, 1}, {8, eight[1], false, 2}, {3, zoneGapArticles(3).front(), true, 1}};
    for (const auto& row : answers) {
        SCOPED_TRACE("sentence " + std::to_string(row.sentence) + ", article " + std::to_string(row.place));
        if (row.sentence != 8) {
            ASSERT_EQ(lesson.goTo(row.sentence).asked, row.sentence);
        }
        const std::string given = row.right ? row.article.cell : wrongCellFor(row.article);
        const News news = lesson.session.answerArticle(given);
        ASSERT_TRUE(news.answered);
        EXPECT_EQ(news.answered->kind, 'A');
        EXPECT_EQ(news.answered->sentence, row.sentence);
        EXPECT_EQ(news.answered->place, row.place);
        EXPECT_EQ(news.answered->given, letterOf(given));
        EXPECT_EQ(news.answered->expected, letterOf(row.article.cell));
        EXPECT_EQ(news.answered->right, row.right);
    }
    EXPECT_EQ(lesson.session.keptRound(), "1A+..r....w.......");
    // Back at 8 the articles are asked again, but their first answers were reported.
    ASSERT_EQ(lesson.goTo(8).asked, 8);
    EXPECT_FALSE(lesson.session.answerArticle(eight[0].cell).answered);

    Lesson later;
    ASSERT_TRUE(later.session.restore(lesson.session.keptRound()));
    EXPECT_EQ(later.session.kind(), practice::Kind::Artikkel);
    ASSERT_EQ(later.goTo(3).asked, 3);
    ASSERT_TRUE(later.goTo(3).gapped) << "asked as an article, with its gap";
    EXPECT_FALSE(later.session.answerArticle(zoneGapArticles(3).front().cell).answered) << "answered before";
    const News farewell = later.goTo(theFarewell);
    ASSERT_TRUE(farewell.score);
    EXPECT_EQ(farewell.score->right, 1);
    EXPECT_THAT(farewell.score->missed, ElementsAre(8));
    EXPECT_FALSE(later.session.restore("1A+..d............")) << "a case's letter in an article round";
}
