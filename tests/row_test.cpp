// SPDX-License-Identifier: GPL-3.0-or-later
// The row under the desktop window and practice on it, on the real window
// driven by its keys and buttons, with no wait on the flight's timer: the
// part above the row as the window was before it had one; a whole round of
// practice (the question holding the flight with the chart plain, the
// answers, the feedback, the score and the sentences missed); and the list
// of the sentences by the keyboard alone.
#include "lesson_facts.h"
#include "program.h"
#include "window_probe.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace sommerfugl;
using namespace sommerfugl::testing;

namespace {

const Json& practiceWords() { return lessonFacts()["practice"]["nb"]; }

std::string message(const FormWindow& window) { return lessonLabel(window, Label::lblMelding)->text().toStdString(); }

QPushButton* button(const FormWindow& window, const char* name) { return controlNamed<QPushButton>(window, name); }

// Where the lesson stands, as Setninger shows it under its caption.
std::string placeShown(const FormWindow& window)
{
    return button(window, "cmdSetninger")->property("place").toString().toStdString();
}

std::string practiceLine(const FormWindow& window)
{
    const QLabel* line = controlNamed<QLabel>(window, "lblOvelse");
    return line != nullptr && line->isVisible() ? line->text().toStdString() : std::string();
}

// A label's colour as its pixels show it.
Colour shownColour(FormWindow& window, Label label)
{
    const QLabel* shown = lessonLabel(window, label);
    const QImage picture = window.grab().toImage();
    const QPoint inside = shown->geometry().topLeft() + QPoint(shown->width() - 3, shown->height() - 3);
    const QRgb pixel = picture.pixel(inside * picture.devicePixelRatio());
    return static_cast<Colour>((qBlue(pixel) << 16) | (qGreen(pixel) << 8) | qRed(pixel));
}

std::string caseName(layout::Case c) { return c == layout::Case::Dat ? "Dativ" : "Akkusativ"; }

void press(QWidget* where, Qt::Key key)
{
    QTest::keyClick(where, key);
    QCoreApplication::processEvents(); // the lesson's step ends in the event loop
}

class Row : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.load();
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        program.flight().restart(); // what the timer did meanwhile, undone
    }
    FormWindow& window() { return program.window(); }

    Program program;
};

} // namespace

// The window as it was before it had a row, grabbed at the flight's first
// tick by main's build then (tests/pictures, by sommerfugl-window-grab, as
// here: loaded, one tick, not shown), pixel for pixel above the row.
TEST(RowAbove, ThePartAboveTheRowIsTheWindowAsItWas)
{
    Program program;
    program.load();
    program.flight().tick();
    const QImage now = program.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = now.devicePixelRatio();
    const QString file
        = scale == 2 ? QStringLiteral("window-first-tick-x2.png") : QStringLiteral("window-first-tick.png");
    if (scale != 1 && scale != 2)
        GTEST_SKIP() << "the window as it was is kept at scales 1 and 2";
    const QImage before = QImage(QString::fromUtf8(sommerfugl::testing::files::pictures) + QLatin1Char('/') + file)
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull()) << "cannot read " << file.toStdString();
    ASSERT_EQ(now.width(), before.width());
    ASSERT_GT(now.height(), before.height()) << "the window has grown by its row";
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(Row, EachButtonIsNamedDescribedAndReachedByTab)
{
    std::set<std::string> reached;
    QWidget* focus = startButton(window());
    focus->setFocus();
    for (int i = 0; i < 12; ++i) {
        press(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget()->objectName().toStdString());
    }
    for (const char* name : {"cmdForrige", "cmdNeste", "cmdSetninger", "cmdOv", "cmdPause", "cmdLesOpp"}) {
        const QPushButton* row = button(window(), name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_GE(row->y(), lessonLabel(window(), Label::lblMelding)->y()) << name;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(const_cast<QPushButton*>(row));
        const QString spokenName = heard->text(QAccessible::Name);
        EXPECT_TRUE(!row->text().isEmpty() && spokenName.startsWith(row->text()))
            << name << " is called " << spokenName.toStdString() << ": a spoken command finds it by its caption";
        EXPECT_FALSE(heard->text(QAccessible::Description).isEmpty()) << name;
        EXPECT_TRUE(reached.count(name)) << name << " is not reached by Tab";
    }
}

TEST_F(Row, ARoundOfPractice)
{
    const std::set<int> wrong{3, 8, 12}; // 12 of 15 right, as lesson.json's score has it
    press(&window(), Qt::Key_O);
    for (int sentence = 1; sentence <= 15; ++sentence) {
        SCOPED_TRACE("sentence " + std::to_string(sentence));
        press(&window(), Qt::Key_Right);
        ASSERT_EQ(message(window()), zoneSentence(sentence));
        EXPECT_EQ(practiceLine(window()), practiceWords()["question"].get<std::string>());
        EXPECT_TRUE(window().paused()) << "the question holds the flight";
        const auto& lit = factZones().at(static_cast<std::size_t>(sentence - 1))["lit"];
        for (const auto& name : lit)
            EXPECT_EQ(shownColour(window(), labelNamed(name.get<std::string>())), neutralColour())
                << name << " is lit while the question stands";
        const layout::Case right = zoneCase(sentence);
        const layout::Case given
            = wrong.count(sentence) ? (right == layout::Case::Dat ? layout::Case::Akk : layout::Case::Dat) : right;
        button(window(), given == layout::Case::Dat ? "cmdDativ" : "cmdAkkusativ")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(practiceLine(window()),
                  practiceWords()[wrong.count(sentence) ? "wrong" : "right"][caseName(right)].get<std::string>());
        EXPECT_FALSE(window().paused()) << "the answer lets the flight go on";
        for (const auto& name : lit)
            EXPECT_EQ(shownColour(window(), labelNamed(name.get<std::string>())), caseColour(caseName(right)))
                << name << " is not lit after the answer";
        if (sentence == 8) {
            EXPECT_EQ(placeShown(window()), lessonFacts()["place"]["nb"].get<std::string>());
        }
    }
    press(&window(), Qt::Key_Right);
    ASSERT_EQ(message(window()), farewellSentence());
    EXPECT_EQ(controlNamed<QLabel>(window(), "lblPoeng")->text().toStdString(),
              practiceWords()["score"].get<std::string>());
    for (const int missed : wrong)
        ASSERT_NE(button(window(), ("cmdBom" + std::to_string(missed)).c_str()), nullptr) << missed;
    // A sentence missed goes to itself, and asks again.
    QTest::keyClick(button(window(), "cmdBom8"), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(message(window()), zoneSentence(8));
    EXPECT_EQ(practiceLine(window()), practiceWords()["question"].get<std::string>());
    // Start: a new round, the panel empty, nothing holding the flight.
    startButton(window())->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(practiceLine(window()), "");
    EXPECT_FALSE(window().paused());
}

TEST_F(Row, SetningerGoesToASentenceByTheKeyboard)
{
    QTest::keyClick(&window(), Qt::Key_P); // no tick of the real timer between a key and a look
    press(&window(), Qt::Key_Right);
    press(&window(), Qt::Key_Right);
    QPushButton* list = button(window(), "cmdSetninger");
    list->setFocus();
    press(list, Qt::Key_Space);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Setninger opens no list";
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text().toStdString(), zoneSentence(2)) << "the sentence on show comes first";
    EXPECT_TRUE(menu->activeAction()->isChecked()) << "the sentence on show is marked";
    press(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Escape closes the list";
    EXPECT_EQ(message(window()), zoneSentence(2));

    press(list, Qt::Key_Space);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (int down = 2; down < 8; ++down)
        press(menu, Qt::Key_Down);
    press(menu, Qt::Key_Return);
    EXPECT_EQ(message(window()), zoneSentence(8));
    EXPECT_EQ(placeShown(window()), lessonFacts()["place"]["nb"].get<std::string>());
    EXPECT_TRUE(window().paused()) << "a held flight stays held";
}
