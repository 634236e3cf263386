// SPDX-License-Identifier: GPL-3.0-or-later
// What the window has on show, as both editions keep it: what reaches the
// screen, and when the message box is announced.
#include "flight.h"
#include "lesson_facts.h"
#include "test_support.h"
#include "window_on_show.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace sommerfugl;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// A front end reduced to its bookkeeping: the flight's window operations go
// to a WindowOnShow, and at the end of each event (load, Start, a tick) the
// message box is announced or emptied as the bookkeeping decides.
class AnnouncingWindow final : public FormSurface {
public:
    void setWindowTop(int) override { }
    void setImageLeft(float twips) override { onShow.setImageLeft(twips); }
    void setImageTop(float twips) override { onShow.setImageTop(twips); }
    void showFrame(Frame frame) override { onShow.showFrame(frame); }
    void setCaption(Label label, std::string_view text) override
    {
        if (label == Label::lblMelding)
            ++messageWrites;
        onShow.setCaption(label, text);
    }
    void setBackColour(Label label, Colour colour) override { onShow.setBackColour(label, colour); }
    void setTimerInterval(int) override { }
    void endProgram() override { }

    void endOfStep()
    {
        const std::optional<MessageNews> news = onShow.endOfStep();
        if (!news)
            return;
        if (!news->announce) {
            EXPECT_EQ(news->text, "") << "only an empty box goes unsaid";
            ++silentEmptyings;
            return;
        }
        said.push_back(news->text + " | " + std::string(news->caseName));
        spoken.push_back(news->spoken);
    }

    WindowOnShow onShow;
    std::vector<std::string> said; // "sentence | case", as announced
    std::vector<std::string> spoken;
    int silentEmptyings = 0;
    int messageWrites = 0;
};

struct AnnouncedFlight {
    void restart()
    {
        flight.restart();
        window.endOfStep();
    }
    void tick()
    {
        flight.tick();
        window.endOfStep();
    }

    sommerfugl::testing::ScriptedRandom random;
    AnnouncingWindow window;
    Flight flight{window, random};
};

} // namespace

TEST(Announcing, AWholeFlightSaysEachSentenceOnceWithItsCaseAndEmptiesTheBoxSilently)
{
    AnnouncedFlight f;
    f.restart();
    for (int tick = 1; tick <= 1700; ++tick)
        f.tick();

    // The lesson writes its sentence on every tick of a zone, over and over.
    EXPECT_GT(f.window.messageWrites, 1000);
    std::vector<std::string> said;
    std::vector<std::string> spoken;
    for (const auto& zone : sommerfugl::testing::factZones()) {
        said.push_back(zone["sentence"].get<std::string>() + " | " + zone["case"].get<std::string>());
        spoken.push_back(zone["spoken"].get<std::string>());
    }
    said.push_back(sommerfugl::testing::farewellSentence() + " | ");
    spoken.push_back(sommerfugl::testing::farewellSentence());
    EXPECT_THAT(f.window.said, ElementsAreArray(said));
    // Said as a German speaker says it; the notation of a contraction is only shown.
    EXPECT_THAT(f.window.spoken, ElementsAreArray(spoken));
    // Between two sentences the box is emptied, fourteen times, and nothing is said.
    EXPECT_EQ(f.window.silentEmptyings, 14);
}

TEST(Announcing, StartSaysNothingAndTheFirstSentenceIsHeardAgain)
{
    AnnouncedFlight f;
    f.restart(); // the load: the box is empty already
    EXPECT_THAT(f.window.said, IsEmpty());
    EXPECT_EQ(f.window.silentEmptyings, 0);

    while (f.window.said.empty())
        f.tick();
    f.tick(); // still in the first sentence's zone
    f.restart();
    EXPECT_EQ(f.window.said.size(), 1U) << "Start says nothing";
    EXPECT_EQ(f.window.silentEmptyings, 1) << "Start empties the box";

    while (f.window.said.size() < 2)
        f.tick();
    const std::string first
        = sommerfugl::testing::zoneSentence(1) + " | " + sommerfugl::testing::factZones()[0]["case"].get<std::string>();
    EXPECT_THAT(f.window.said, ElementsAre(first, first));
}

namespace {

// A sentence of the lesson with its case, and the colour the chart paints that case in.
struct FactSentence {
    std::string text;
    std::string caseName;
    Colour colour;
};

FactSentence factSentence(int zone)
{
    const std::string caseName = sommerfugl::testing::factZones()[zone - 1]["case"].get<std::string>();
    return {sommerfugl::testing::zoneSentence(zone), caseName, sommerfugl::testing::caseColour(caseName)};
}

} // namespace

TEST(Announcing, TheCasePaintedAfterTheTextIsSaidWithIt)
{
    const FactSentence ball = factSentence(13);
    WindowOnShow onShow;
    EXPECT_TRUE(onShow.setCaption(Label::lblMelding, ball.text));
    EXPECT_TRUE(onShow.setBackColour(Label::lblMelding, ball.colour));
    const std::optional<MessageNews> news = onShow.endOfStep();
    ASSERT_TRUE(news);
    EXPECT_TRUE(news->announce);
    EXPECT_EQ(news->text, ball.text);
    EXPECT_EQ(news->caseName, ball.caseName);

    // The same sentence and case written again in the next steps: nothing new.
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(onShow.setCaption(Label::lblMelding, ball.text));
        EXPECT_FALSE(onShow.setBackColour(Label::lblMelding, ball.colour));
        EXPECT_FALSE(onShow.endOfStep());
    }
}

TEST(Announcing, TheSentenceOnShowCanBeSaidOnceMore)
{
    const FactSentence book = factSentence(12);
    const FactSentence ball = factSentence(13);
    WindowOnShow onShow;
    onShow.setCaption(Label::lblMelding, book.text);
    onShow.setBackColour(Label::lblMelding, book.colour);
    ASSERT_TRUE(onShow.endOfStep());

    onShow.sayAgain();
    onShow.setCaption(Label::lblMelding, book.text);
    const std::optional<MessageNews> again = onShow.endOfStep();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->announce);
    EXPECT_EQ(again->text, book.text);
    EXPECT_EQ(again->caseName, book.caseName);
    EXPECT_FALSE(onShow.endOfStep()) << "said once more, not on every step after";

    // An empty box has nothing to say again, and the wish lasts one step.
    onShow.setCaption(Label::lblMelding, "");
    onShow.setBackColour(Label::lblMelding, clrNeutral);
    ASSERT_TRUE(onShow.endOfStep());
    onShow.sayAgain();
    EXPECT_FALSE(onShow.endOfStep());
    onShow.setCaption(Label::lblMelding, ball.text);
    onShow.setBackColour(Label::lblMelding, ball.colour);
    ASSERT_TRUE(onShow.endOfStep());
    EXPECT_FALSE(onShow.endOfStep());
}

TEST(OnShow, TheButterflyMovesOnlyWhenItsPixelChanges)
{
    // 15 twips to the pixel, rounded to the nearest; it starts at 120, 120 twips: pixel 8, 8.
    struct Case {
        bool horizontal;
        float twips;
        bool moved;
        PixelPoint at;
    };
    const Case cases[] = {
        {true, 127.0f, false, {8, 8}},                                   // 8.47 px
        {true, 127.5f, true, {9, 8}},                                    // 8.5 px
        {true, 134.0f, false, {9, 8}},   {false, 112.6f, false, {9, 8}}, // 7.51 px
        {false, 112.0f, true, {9, 7}},                                   // 7.47 px
        {true, 3000.0f, true, {200, 7}}, {true, 3000.0f, false, {200, 7}}, {false, -10.0f, true, {200, -1}},
    };
    WindowOnShow onShow;
    EXPECT_EQ(onShow.butterfly(), (PixelPoint{8, 8}));
    for (const Case& c : cases) {
        const bool moved = c.horizontal ? onShow.setImageLeft(c.twips) : onShow.setImageTop(c.twips);
        EXPECT_EQ(moved, c.moved) << (c.horizontal ? "left " : "top ") << c.twips;
        EXPECT_EQ(onShow.butterfly(), c.at) << (c.horizontal ? "left " : "top ") << c.twips;
    }
}

TEST(OnShow, OnlyChangesReachTheScreen)
{
    WindowOnShow onShow;
    // No frame is shown before the first tick; then a beat of the wings is shown once.
    EXPECT_FALSE(onShow.frame());
    EXPECT_TRUE(onShow.showFrame(Frame::imgFly1));
    EXPECT_FALSE(onShow.showFrame(Frame::imgFly1));
    EXPECT_TRUE(onShow.showFrame(Frame::imgFly2));
    EXPECT_EQ(onShow.frame(), Frame::imgFly2);

    // The chart starts as the table of controls paints it: light yellow.
    EXPECT_FALSE(onShow.setBackColour(Label::lblTisch, clrNeutral));
    EXPECT_TRUE(onShow.setBackColour(Label::lblTisch, clrDativ));
    EXPECT_FALSE(onShow.setBackColour(Label::lblTisch, clrDativ));
    EXPECT_TRUE(onShow.setBackColour(Label::lblTisch, clrNeutral));

    // A label's caption as the chart shows it.
    EXPECT_FALSE(onShow.setCaption(Label::lblTisch, "Tisch"));
    EXPECT_TRUE(onShow.setCaption(Label::lblTisch, "Tische"));
    EXPECT_EQ(onShow.caption(Label::lblTisch), "Tische");
    // Nothing of it is said: only the message box is announced.
    EXPECT_FALSE(onShow.endOfStep());
}
