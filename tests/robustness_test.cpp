// SPDX-License-Identifier: GPL-3.0-or-later
// Hard to break: random Start presses between ticks, the endless tail, far
// positions, and Start and Slutt at every stage of the flight.
#include "colours.h"
#include "lesson_facts.h"
#include "lesson_zones.h"
#include "program.h"
#include "recording_surface.h"
#include "window_probe.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

using namespace sommerfugl;

namespace {

// Compared whole by the defaulted operator==, so a change in either the text or the background
// colour breaks equality.
struct Look {
    QString text;
    QColor background;
    bool operator==(const Look&) const = default;
};

// Every chart label that is not lit by the lesson, as it looks now.
std::map<QString, Look> fixedLabels(const FormWindow& window)
{
    // Collects the labels the lesson lights by walking every Label index below labelCount, so they
    // and the butterfly can be skipped; the rest are keyed by object name.
    std::set<const QLabel*> lesson;
    for (std::size_t i = 0; i < labelCount; ++i)
        lesson.insert(lessonLabel(window, static_cast<Label>(i)));
    std::map<QString, Look> looks;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!lesson.count(label) && label != butterfly(window))
            looks[label->objectName()] = {label->text(), label->palette().color(QPalette::Window)};
    return looks;
}

} // namespace

TEST(Robustness, RandomStartsBetweenTicksKeepTheInvariants)
{
    Program program;
    FormWindow& window = program.window();
    Flight& flight = program.flight();
    program.load();
    // This snapshot of the fixed labels after load is compared again every 1000th step and once
    // more after the loop.
    const auto fixedAtStart = fixedLabels(window);
    EXPECT_EQ(fixedAtStart.at("lblMA").background, QColor(255, 192, 192));
    EXPECT_EQ(fixedAtStart.at("lblDativ").background, QColor(192, 255, 192));

    std::mt19937 random(20261212); // fixed: the same interleaving every run
    // Stretches of frequent, rare and very rare Starts, so flights end at every stage.
    const std::array<double, 3> startChance{0.3, 0.002, 0.0002};
    // Every step checks that the flight's interval is one of these periods and that the window's
    // timer period matches it.
    const std::set<int> periods{150, 250, 350, 600, 300};
    int farthest = 0, ticksSinceStart = 0;
    for (int step = 0; step < 200000; ++step) {
        // Stretches of 5000 steps cycle through the three chances: steps 0–4999 use 0.3, 5000–9999
        // use 0.002, 10000–14999 use 0.0002, and step 15000 starts again at 0.3, giving 40
        // stretches in 200000 steps.
        const double chance = startChance[static_cast<std::size_t>(step / 5000) % startChance.size()];
        if (std::uniform_real_distribution<double>(0, 1)(random) < chance) {
            // The wing phase and the picture are taken before the click, so the checks below show
            // that Start keeps the current frame.
            const bool phase = flight.state().wingPhase;
            const QPixmap frame = butterfly(window)->pixmap();
            QTest::mouseClick(startButton(window), Qt::LeftButton);
            // Start resets the position to left 0 and top 4500, the heading to the right and the
            // interval to 150, empties the message and turns every highlighted label back to (255,
            // 255, 192).
            ASSERT_EQ(flight.state().left, 0.0f);
            ASSERT_EQ(flight.state().top, 4500.0f);
            ASSERT_EQ(flight.state().retning, retningHoyre);
            ASSERT_EQ(flight.state().tickInterval, 150);
            ASSERT_EQ(flight.state().wingPhase, phase);
            ASSERT_EQ(butterfly(window)->pixmap().cacheKey(), frame.cacheKey());
            ASSERT_EQ(lessonLabel(window, Label::lblMelding)->text(), QString());
            for (Label label : highlightSet)
                ASSERT_EQ(lessonLabel(window, label)->palette().color(QPalette::Window), QColor(255, 255, 192));
            ticksSinceStart = 0;
        } else {
            flight.tick();
            // farthest holds the longest run of ticks without a Start; the final check expects it
            // to exceed 1516.
            farthest = std::max(farthest, ++ticksSinceStart);
        }
        const auto& state = flight.state();
        ASSERT_TRUE(state.retning == retningHoyre || state.retning == retningVenstre) << step;
        ASSERT_TRUE(periods.count(state.tickInterval)) << step;
        ASSERT_EQ(window.tickPeriod(), state.tickInterval) << step;
        if (step % 1000 == 0) {
            ASSERT_EQ(fixedLabels(window), fixedAtStart) << step;
        }
    }
    EXPECT_EQ(fixedLabels(window), fixedAtStart);
    EXPECT_GT(farthest, 1516) << "some flight reached the farewell";
}

TEST(Robustness, TheEndlessTailStaysDefined)
{
    // The flight runs on a RecordingSurface with no shown window, for ten million ticks.
    RecordingSurface window;
    UnseededRandom random;
    Flight flight(window, random);
    flight.restart();
    float previous = 0.0f;
    for (long tick = 1; tick <= 10'000'000; ++tick) {
        flight.tick();
        // After tick 2000 the left edge never increases and the top stays between 4600 and 4900.
        if (tick > 2000) {
            // Far out of sight the steps of 10 twips are eventually lost to the float's precision;
            // the butterfly then stays where it is, which nobody can see.
            ASSERT_LE(flight.state().left, previous);
            ASSERT_GE(flight.state().top, 4600.0f);
            ASSERT_LE(flight.state().top, 4900.0f);
        }
        previous = flight.state().left;
    }
    EXPECT_TRUE(std::isfinite(flight.state().left));
    EXPECT_LT(flight.state().left, -5.0e7f); // steps of 10 are rounded to the float grid out there
    // At the end the interval is back at 150, the caption is the farewell sentence and frame 3 is
    // on show.
    EXPECT_EQ(flight.state().tickInterval, 150);
    EXPECT_EQ(window.caption(Label::lblMelding), sommerfugl::testing::farewellSentence());
    EXPECT_EQ(window.frameNumber(), 3);
}

TEST(Robustness, FarPositionsConvertToPixelsWithoutOverflow)
{
    struct Case {
        double twips;
        int pixels;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Every infinite, overflowing or NaN value clamps to ±1,000,000, with NaN going to the
    // negative edge. The finite cases fit 15 twips a pixel: 6400/15 ≈ 426.7 gives 427, and ±7.5
    // gives ±0.5, taken away from zero to ±1.
    for (const Case c :
         {Case{-1.0e8, -1000000}, Case{-3.4e38, -1000000}, Case{3.4e38, 1000000}, Case{-inf, -1000000},
          Case{inf, 1000000}, Case{std::nan(""), -1000000}, Case{-7.5, -1}, Case{7.5, 1}, Case{6400, 427}})
        EXPECT_EQ(layout::pixelEdge(c.twips), c.pixels) << c.twips;

    Program program;
    program.load();
    // A float far to the left still puts the butterfly widget at the clamped x.
    program.window().setImageLeft(-3.0e38f);
    EXPECT_EQ(butterfly(program.window())->x(), -1000000);
}

TEST(Robustness, StartAndSluttAtEveryStage)
{
    struct Stage {
        const char* name;
        int ticks;
        int period;
    };
    // 953 ticks land mid-landing at a 600 period, and 2500 ticks land in the tail at 150; each
    // stage starts with a fresh, shown program.
    for (const Stage stage :
         {Stage{"before the first tick", 0, 150}, Stage{"mid-landing", 953, 600}, Stage{"in the tail", 2500, 150}}) {
        SCOPED_TRACE(stage.name);
        Program program;
        FormWindow& window = program.window();
        program.show();
        for (int i = 0; i < stage.ticks; ++i)
            program.flight().tick();
        // The period confirms that the ticks reached the stage named.
        ASSERT_EQ(window.tickPeriod(), stage.period);
        const bool hadButterfly = !butterfly(window)->isHidden();

        QTest::mouseClick(startButton(window), Qt::LeftButton);
        EXPECT_EQ(program.flight().state().left, 0.0f);
        // The pixel point (0, 300) matches the state's left 0 and top 4500 at 15 twips a pixel.
        EXPECT_EQ(butterfly(window)->pos(), QPoint(0, 300)) << "back at the open window";
        EXPECT_EQ(window.tickPeriod(), 150);
        EXPECT_TRUE(window.ticking());
        EXPECT_EQ(lessonLabel(window, Label::lblMelding)->text(), QString());
        EXPECT_EQ(!butterfly(window)->isHidden(), hadButterfly) << "Start shows no picture of its own";

        // Slutt stops the ticking and the timer, and hides the window.
        QTest::mouseClick(sluttButton(window), Qt::LeftButton);
        EXPECT_FALSE(window.ticking());
        EXPECT_FALSE(flightTimer(window)->isActive());
        EXPECT_FALSE(window.isVisible());
    }
}
