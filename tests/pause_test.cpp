// SPDX-License-Identifier: GPL-3.0-or-later
// Holding the flight with the key P, on the real timer: no tick comes while
// it is held; when it goes on, the next tick comes within what was left of
// its period and the ones after keep the pace in force, the landing's
// included; Start while held flies again; a screen reader hears each change.
#include "program.h"
#include "window_probe.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace sommerfugl;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

namespace {

struct Fire {
    nanoseconds due;     // of the tick that just ran
    int periodAfter;     // the period the flight asked for in that tick
    nanoseconds firedAt; // when the timer fired for it
};

// Every fire of the window's timer, as it comes.
void recordFires(Program& program, std::vector<Fire>& fires)
{
    FormWindow& window = program.window();
    QObject::connect(&window, &FormWindow::timerFired, &window, [&fires, &program, &window] {
        fires.push_back({window.nextTickDue(), program.flight().state().tickInterval, window.clockNow()});
    });
}

// How late a tick came against the one before it at that one's period: a
// tick more than a period late makes the window begin the schedule afresh,
// which is what a timer that lost its deadline would look like too.
std::string lateness(const Fire& before, const Fire& fire)
{
    const auto dueAt = before.due + milliseconds(before.periodAfter);
    return "; it fired " + std::to_string(std::chrono::duration_cast<milliseconds>(fire.firedAt - dueAt).count())
           + " ms after it was due";
}

// Counts the times a widget is shown anew: each is a notification heard.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
    int shown = 0;
};

std::string newsName(const FormWindow& window)
{
    QLabel* news = window.findChild<QLabel*>(QStringLiteral("lblVarsel"));
    if (news == nullptr)
        return {};
    return QAccessible::queryAccessibleInterface(news)->text(QAccessible::Name).toStdString();
}

void pressP(FormWindow& window) { QTest::keyClick(startButton(window), Qt::Key_P); }

} // namespace

// Held on the table, where the landing has slowed the ticks to 600 ms, and let
// go again: the flight goes on through the take-off at the landing's pace.
TEST(Pause, HoldsTheFlightAndGoesOnAtThePaceInForce)
{
    Program program;
    program.load();
    FormWindow& window = program.window();
    while (!(program.flight().state().retning == retningVenstre && program.flight().state().left <= 6420.0f))
        program.flight().tick();

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<Fire> fires;
    recordFires(program, fires);
    // On the table, at the slowest pace: by then the window has shown itself
    // and ticked at each pace of the approach, and nothing of its start is left to do.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.flight().state().tickInterval == 600; }, 20000));

    pressP(window);
    ASSERT_TRUE(window.paused());
    EXPECT_FALSE(window.ticking());
    EXPECT_FALSE(flightTimer(window)->isActive());
    EXPECT_EQ(newsName(window), "Pause");
    ShowCounter news(window.findChild<QLabel*>(QStringLiteral("lblVarsel")));
    const float heldAt = program.flight().state().left;
    const std::size_t firesBefore = fires.size();
    QTest::qWait(1500); // longer than two periods at this pace
    EXPECT_EQ(fires.size(), firesBefore) << "a tick came while the flight was held";
    EXPECT_EQ(program.flight().state().left, heldAt);

    const nanoseconds resumedAt = window.clockNow();
    pressP(window);
    EXPECT_FALSE(window.paused());
    EXPECT_TRUE(window.ticking());
    EXPECT_EQ(newsName(window), "Fortsetter");
    EXPECT_EQ(news.shown, 1) << "the news is heard once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.flight().state().left <= 6290.0f; }, 30000));

    // The first tick after the hold is not owed from before it (no burst)
    // and comes within a period (none lost) ...
    ASSERT_GT(fires.size(), firesBefore + 1);
    const Fire& first = fires[firesBefore];
    EXPECT_GE(first.due, resumedAt);
    EXPECT_LE(first.due - resumedAt, milliseconds(600))
        << "it fired " << std::chrono::duration_cast<milliseconds>(first.firedAt - resumedAt).count()
        << " ms after going on";
    // ... and every one after it keeps the pace the flight asked for.
    std::vector<int> periods{fires[firesBefore - 1].periodAfter};
    for (std::size_t k = firesBefore + 1; k < fires.size(); ++k) {
        EXPECT_EQ(fires[k].due - fires[k - 1].due, milliseconds(fires[k - 1].periodAfter))
            << "tick " << k << lateness(fires[k - 1], fires[k]);
        if (periods.back() != fires[k - 1].periodAfter)
            periods.push_back(fires[k - 1].periodAfter);
    }
    EXPECT_EQ(periods, (std::vector<int>{600, 300, 150})) << "the rest on the table, the take-off, the cruise";
}

TEST(Pause, StartWhileHeldFliesAgain)
{
    Program program;
    program.load();
    FormWindow& window = program.window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.flight().state().left >= 30.0f; }, 10000));
    pressP(window);
    ASSERT_TRUE(window.paused());

    QTest::mouseClick(startButton(window), Qt::LeftButton);
    EXPECT_FALSE(window.paused());
    EXPECT_TRUE(window.ticking());
    EXPECT_EQ(program.flight().state().left, 0.0f);
    QSignalSpy fired(&window, &FormWindow::timerFired);
    EXPECT_TRUE(fired.wait(5000)) << "no tick came after Start";
    // P holds the new flight, as any other.
    pressP(window);
    EXPECT_TRUE(window.paused());
}

TEST(Pause, OnlyThePlainKeyHoldsTheFlight)
{
    Program program;
    program.load();
    FormWindow& window = program.window();
    QTest::keyClick(startButton(window), Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(window.paused());
    QTest::keyClick(startButton(window), Qt::Key_P);
    EXPECT_TRUE(window.paused());
    // Held down, the key repeats; the flight stays held.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
    QCoreApplication::sendEvent(startButton(window), &repeated);
    EXPECT_TRUE(window.paused());
    // Shift+P is the key too (a capital P).
    QTest::keyClick(sluttButton(window), Qt::Key_P, Qt::ShiftModifier);
    EXPECT_FALSE(window.paused());
}

// The key changes nothing that can be seen above the row, where only the
// Pause button says Fortsett while the flight is held: the news it brings
// is heard.
TEST(Pause, HoldingAndGoingOnLookTheSame)
{
    Program program;
    program.load();
    FormWindow& window = program.window();
    for (int tick = 0; tick < 20; ++tick) // the first sentence is on show
        program.flight().tick();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect above(0, 0, window.width(), layout::pixelEdge(layout::clientHeight));
    const QImage before = window.grab(above).toImage();
    QPushButton* pause = controlNamed<QPushButton>(window, "cmdPause");
    const QString caption = pause->text();
    pressP(window);
    ASSERT_TRUE(window.paused());
    EXPECT_EQ(window.grab(above).toImage(), before);
    EXPECT_EQ(pause->text(), QStringLiteral("Fortsett"));
    pressP(window);
    ASSERT_FALSE(window.paused());
    EXPECT_EQ(window.grab(above).toImage(), before);
    EXPECT_EQ(pause->text(), caption);
}
