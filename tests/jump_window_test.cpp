// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that go from sentence to sentence, on the real window: Left and
// Page Up back, Right and Page Down on, wherever the focus is; the window
// then looks as it does when the flight reaches that sentence by itself; a
// screen reader hears each jump's sentence once, with its case; the ticks
// after a jump keep their period, and a held flight stays held.
#include "lesson_facts.h"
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
using namespace sommerfugl::testing;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

namespace {

// A sentence of the lesson as a screen reader hears it: as it is said, then
// its case (the farewell is heard with none).
std::string sentenceHeard(int zone)
{
    return zoneSpoken(zone) + " | " + factZones().at(static_cast<std::size_t>(zone - 1))["case"].get<std::string>();
}

std::string message(const FormWindow& window) { return lessonLabel(window, Label::lblMelding)->text().toStdString(); }

// What a screen reader hears each time the message is announced: it is
// shown anew, named by the sentence as it is said, described by its case.
class Announcements : public QObject {
public:
    explicit Announcements(QWidget* label) : label_(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label_);
            said.push_back(heard->text(QAccessible::Name).toStdString() + " | "
                           + heard->text(QAccessible::Description).toStdString());
        }
        return false;
    }
    std::vector<std::string> said;

private:
    QWidget* label_;
};

void press(QWidget* where, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(where, key, modifiers);
    QCoreApplication::processEvents(); // the announcement waits for the jump to finish
}

class SentenceKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.load();
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        // From the start, and held, so that no tick of the real timer comes
        // between a key and what the test looks at.
        program.flight().restart();
        QTest::keyClick(startButton(window()), Qt::Key_P);
        ASSERT_TRUE(window().paused());
    }
    FormWindow& window() { return program.window(); }

    Program program;
};

} // namespace

TEST_F(SentenceKeys, GoOnAndBackWhereverTheFocusIs)
{
    struct Case {
        const char* how;
        QWidget* where;
        Qt::Key key;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"Right on Start", startButton(window()), Qt::Key_Right, zoneSentence(1)},
        {"Page Down on Start", startButton(window()), Qt::Key_PageDown, zoneSentence(2)},
        {"Right on Slutt", sluttButton(window()), Qt::Key_Right, zoneSentence(3)},
        {"Left on the window", &window(), Qt::Key_Left, zoneSentence(2)},
        {"Page Up on Slutt", sluttButton(window()), Qt::Key_PageUp, zoneSentence(1)},
        {"Page Down on the window", &window(), Qt::Key_PageDown, zoneSentence(2)},
    };
    for (const Case& c : cases) {
        QWidget* focusBefore = QApplication::focusWidget();
        press(c.where, c.key);
        EXPECT_EQ(message(window()), c.shown) << c.how;
        EXPECT_EQ(QApplication::focusWidget(), focusBefore) << c.how << " moved the focus";
    }
}

TEST_F(SentenceKeys, OnlyThePlainKeysGoAndAHeldKeyGoesOnce)
{
    press(startButton(window()), Qt::Key_Right, Qt::ControlModifier);
    press(startButton(window()), Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(message(window()), "");
    EXPECT_EQ(program.flight().state().left, 0.0f);

    press(startButton(window()), Qt::Key_Right);
    ASSERT_EQ(message(window()), zoneSentence(1));
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(startButton(window()), &repeated);
    EXPECT_EQ(message(window()), zoneSentence(1));
}

// A jump looks exactly like the moment the flight reaches by itself.
TEST_F(SentenceKeys, TheWindowLooksAsWhenTheFlightGetsThere)
{
    Program leftAlone;
    leftAlone.load();
    leftAlone.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&leftAlone.window()));
    leftAlone.flight().restart(); // what the timer did meanwhile, undone
    QTest::keyClick(startButton(leftAlone.window()), Qt::Key_P);
    for (int tick = 0; tick < 802; ++tick) // the eighth sentence's first tick
        leftAlone.flight().tick();
    ASSERT_EQ(message(leftAlone.window()), zoneSentence(8));

    for (int jump = 1; jump <= 7; ++jump)
        program.flight().tick(); // a few ticks of flight first, then the keys
    for (int jump = 1; jump <= 9; ++jump)
        press(&window(), Qt::Key_Right);
    press(&window(), Qt::Key_Left);
    ASSERT_EQ(message(window()), zoneSentence(8));
    // Each as the active window, where Start shows that it has the keyboard.
    const auto activeShot = [](FormWindow& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w.grab().toImage();
    };
    const QImage jumped = activeShot(window());
    const QImage flown = activeShot(leftAlone.window());
    EXPECT_EQ(jumped, flown);
    if (jumped != flown) {
        jumped.save(QStringLiteral("jumped.png"));
        flown.save(QStringLiteral("flown.png"));
    }
    EXPECT_EQ(window().tickPeriod(), leftAlone.window().tickPeriod());
}

TEST_F(SentenceKeys, EachJumpIsHeardOnceWithItsCaseTheSameSentenceAgainToo)
{
    Announcements heard(lessonLabel(window(), Label::lblMelding));
    press(&window(), Qt::Key_Right);
    EXPECT_EQ(heard.said, std::vector<std::string>{sentenceHeard(1)});

    heard.said.clear();
    press(&window(), Qt::Key_Left); // on the first sentence, back to its beginning
    EXPECT_EQ(message(window()), zoneSentence(1));
    EXPECT_EQ(heard.said, std::vector<std::string>{sentenceHeard(1)});

    heard.said.clear();
    press(&window(), Qt::Key_Right);
    EXPECT_EQ(heard.said, std::vector<std::string>{sentenceHeard(2)});

    // The ninth, on the far side of the turn, and the farewell, said with no case.
    program.flight().goToSentence(8);
    QCoreApplication::processEvents();
    heard.said.clear();
    press(&window(), Qt::Key_PageDown);
    EXPECT_EQ(heard.said, std::vector<std::string>{sentenceHeard(9)});
    program.flight().goToSentence(15);
    QCoreApplication::processEvents();
    heard.said.clear();
    press(&window(), Qt::Key_PageDown);
    press(&window(), Qt::Key_PageDown); // at the end, the farewell again
    EXPECT_EQ(heard.said, (std::vector<std::string>{farewellSentence() + " | ", farewellSentence() + " | "}));
}

TEST_F(SentenceKeys, StartAfterAJumpFliesFromTheBeginning)
{
    press(&window(), Qt::Key_PageDown);
    press(&window(), Qt::Key_PageDown);
    ASSERT_EQ(message(window()), zoneSentence(2));
    QTest::mouseClick(startButton(window()), Qt::LeftButton);
    EXPECT_EQ(message(window()), "");
    EXPECT_EQ(program.flight().state().left, 0.0f);
    EXPECT_EQ(program.flight().state().retning, retningHoyre);
    for (int tick = 0; tick < 11; ++tick)
        program.flight().tick();
    EXPECT_EQ(message(window()), zoneSentence(1));
}

namespace {

struct Fire {
    nanoseconds due;     // of the tick that just ran
    int periodAfter;     // the period the flight asked for in that tick
    nanoseconds firedAt; // when the timer fired for it
};

long long msOf(nanoseconds time) { return std::chrono::duration_cast<milliseconds>(time).count(); }

} // namespace

// The real timer after a jump to the landing sentence: the first tick comes
// a whole period after the key, the next ones each at the period the flight
// asked for, the approach's slowing down included.
TEST(WindowTimer, TheTicksAfterAJumpComeAtTheirPeriod)
{
    Program program;
    program.load();
    FormWindow& window = program.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A tick after the window came up, and another after it went to the
    // eighth sentence: each is the sign that the window has done all it had
    // to (its first showing, then that sentence's), so that the ticks after
    // the key have the window to themselves.
    QSignalSpy fired(&window, &FormWindow::timerFired);
    ASSERT_TRUE(fired.wait(5000));
    program.flight().goToSentence(8);
    ASSERT_TRUE(fired.wait(5000));
    QCoreApplication::processEvents();

    std::vector<Fire> fires;
    QObject::connect(&window, &FormWindow::timerFired, &window, [&] {
        fires.push_back({window.nextTickDue(), program.flight().state().tickInterval, window.clockNow()});
    });
    const nanoseconds before = window.clockNow();
    QTest::keyClick(startButton(window), Qt::Key_Right);
    const nanoseconds after = window.clockNow();
    ASSERT_EQ(message(window), zoneSentence(9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fires.size() >= 11; }, 20000));

    // A tick more than a period late makes the window begin the schedule
    // afresh, as a timer that lost its deadline would: each says when it fired.
    EXPECT_GE(fires[0].due, before + milliseconds(150))
        << "it fired " << msOf(fires[0].firedAt - after) << " ms after the key";
    EXPECT_LE(fires[0].due, after + milliseconds(150))
        << "it fired " << msOf(fires[0].firedAt - after) << " ms after the key";
    std::vector<int> periods{150};
    for (std::size_t k = 1; k < 10; ++k) {
        EXPECT_EQ(fires[k].due - fires[k - 1].due, milliseconds(fires[k - 1].periodAfter))
            << "tick " << k << " fired "
            << msOf(fires[k].firedAt - fires[k - 1].due - milliseconds(fires[k - 1].periodAfter))
            << " ms after it was due";
        if (periods.back() != fires[k - 1].periodAfter)
            periods.push_back(fires[k - 1].periodAfter);
    }
    EXPECT_EQ(periods, (std::vector<int>{150, 250})) << "the approach slows down";
}

// Held, a jump stays held on the new sentence; let go, the first tick comes
// a whole period later.
TEST(Pause, AJumpWhileHeldStaysHeld)
{
    Program program;
    program.load();
    FormWindow& window = program.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(startButton(window), Qt::Key_P);
    ASSERT_TRUE(window.paused());
    QSignalSpy fired(&window, &FormWindow::timerFired);

    QTest::keyClick(startButton(window), Qt::Key_PageDown);
    QTest::keyClick(startButton(window), Qt::Key_PageDown);
    EXPECT_TRUE(window.paused());
    EXPECT_FALSE(window.ticking());
    EXPECT_FALSE(flightTimer(window)->isActive());
    EXPECT_EQ(message(window), zoneSentence(2));
    const float heldAt = program.flight().state().left;
    QTest::qWait(500); // more than three periods
    EXPECT_EQ(fired.count(), 0) << "a tick came while the flight was held";
    EXPECT_EQ(program.flight().state().left, heldAt);

    const nanoseconds before = window.clockNow();
    QTest::keyClick(startButton(window), Qt::Key_P);
    const nanoseconds after = window.clockNow();
    EXPECT_FALSE(window.paused());
    EXPECT_GE(window.nextTickDue(), before + milliseconds(150)) << "the whole period to come";
    EXPECT_LE(window.nextTickDue(), after + milliseconds(150));
    EXPECT_TRUE(fired.wait(5000));
    EXPECT_EQ(program.flight().state().left, heldAt + 10.0f);
}
