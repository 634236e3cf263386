// SPDX-License-Identifier: GPL-3.0-or-later
// The row under the desktop window and practice on it, on the real window
// driven by its keys and buttons, with no wait on the flight's timer: the
// part above the row as the window was before it had one; a whole round of
// practice (the question holding the flight with the chart plain, the
// answers, the feedback, the score and the sentences missed); a whole
// round of the articles, answered on the chart's cells, and its grid by the
// keyboard alone; and the list of the sentences by the keyboard alone.
#include "lesson_facts.h"
#include "program.h"
#include "window_probe.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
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

// A widget's colour as its pixels show it, `inset` pixels inside its lower right corner.
Colour shownColour(FormWindow& window, const QWidget* shown, int inset)
{
    const QImage picture = window.grab().toImage();
    const QPoint inside = shown->geometry().topLeft() + QPoint(shown->width() - inset, shown->height() - inset);
    const QRgb pixel = picture.pixel(inside * picture.devicePixelRatio());
    return static_cast<Colour>((qBlue(pixel) << 16) | (qGreen(pixel) << 8) | qRed(pixel));
}

// A label's colour, clear of its frame and its text.
Colour shownColour(FormWindow& window, Label label) { return shownColour(window, lessonLabel(window, label), 3); }

// Lit, an article's cell and its headings are framed thicker: the frame
// shows where the cell's own thin one leaves its colour.
bool framedThick(FormWindow& window, const std::string& name)
{
    const QWidget* shown = nullptr;
    for (QWidget* widget : window.findChildren<QWidget*>(QString::fromStdString(name)))
        shown = widget->isVisible() ? widget : shown;
    for (QPushButton* cell : window.findChildren<QPushButton*>())
        shown = cell->isVisible() && cell->property("cell").toString().toStdString() == name ? cell : shown;
    return shown != nullptr && shownColour(window, shown, 2) == Colour{};
}

std::string caseName(layout::Case c) { return c == layout::Case::Dat ? "Dativ" : "Akkusativ"; }

// What a screen reader is told of a widget.
std::string spokenName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

// The chart's articles that are buttons now, by their spoken names, in the order they stand.
std::vector<QPushButton*> articleButtons(const FormWindow& window)
{
    std::vector<QPushButton*> shown;
    for (const Json& cell : factArticles())
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isVisible() && spokenName(button) == cell["heard"].get<std::string>())
                shown.push_back(button);
    return shown;
}

QPushButton* articleButton(const FormWindow& window, const std::string& cell)
{
    for (const Json& row : factArticles())
        if (row["name"] == cell)
            for (QPushButton* button : articleButtons(window))
                if (spokenName(button) == row["heard"].get<std::string>())
                    return button;
    return nullptr;
}

// The article's feedback, worded as the case's is in lesson.json ("Riktig:
// dativ – på stedet."), with the article and its gender: "Riktig: dem –
// dativ, maskulin: på stedet."
std::string articleFeedback(bool right, const GapArticle& gap)
{
    const std::string caseLine = practiceWords()[right ? "right" : "wrong"][gap.caseName].get<std::string>();
    const std::size_t colon = caseLine.find(": ");
    const std::size_t dash = caseLine.find(" – ");
    const std::size_t why = caseLine.find(" – ") + std::string(" – ").size();
    return caseLine.substr(0, colon) + ": " + gap.article + " – " + caseLine.substr(colon + 2, dash - colon - 2) + ", "
           + gap.gender + ": " + caseLine.substr(why);
}

// The sentence as asked for its article `part` (from 0): those before it in place.
std::string gappedAt(int sentence, std::size_t part)
{
    std::string shown = zoneGapped(sentence);
    const std::vector<GapArticle> gaps = zoneGapArticles(sentence);
    for (std::size_t i = 0; i < part; ++i)
        shown.replace(shown.find("___"), 3, gaps[i].article);
    return shown;
}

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

// Each sentence's articles asked one after the other, the message with its
// gaps and the chart plain, each answered by pressing a cell: wrong for the
// first article of 2 and of 15 (a contraction) and the second of 8, with
// the cell of the same gender in the nominative's row.
TEST_F(Row, ARoundOfArticlesOnTheChart)
{
    const std::set<std::pair<int, std::size_t>> wrong{{2, 0}, {8, 1}, {15, 0}};
    press(&window(), Qt::Key_O);
    controlNamed<QRadioButton>(window(), "radArtikkel")->click();
    QCoreApplication::processEvents();
    const QLabel* shown = lessonLabel(window(), Label::lblMelding);
    for (int sentence = 1; sentence <= 15; ++sentence) {
        SCOPED_TRACE("sentence " + std::to_string(sentence));
        press(&window(), Qt::Key_Right);
        const std::vector<GapArticle> gaps = zoneGapArticles(sentence);
        const auto& lit = factZones().at(static_cast<std::size_t>(sentence - 1))["lit"];
        for (std::size_t part = 0; part < gaps.size(); ++part) {
            SCOPED_TRACE("article " + std::to_string(part + 1));
            const std::string asked = gappedAt(sentence, part);
            ASSERT_EQ(shown->text().toStdString(), asked);
            std::string heard = asked; // a pause where the gap is
            for (std::size_t at; (at = heard.find("___")) != std::string::npos;)
                heard.replace(at, 3, "…");
            EXPECT_EQ(spokenName(const_cast<QLabel*>(shown)), heard);
            EXPECT_TRUE(practiceLine(window()).ends_with("Hvilken artikkel?")) << practiceLine(window());
            EXPECT_TRUE(window().paused()) << "the question holds the flight";
            EXPECT_EQ(articleButtons(window()).size(), factArticles().size()) << "the chart's cells answer";
            EXPECT_EQ(button(window(), "cmdDativ")->isVisible(), false);
            for (const auto& name : lit)
                EXPECT_EQ(shownColour(window(), labelNamed(name.get<std::string>())), neutralColour())
                    << name << " is lit while the question stands";
            const bool right = !wrong.count({sentence, part});
            std::string pressed = gaps[part].cell;
            if (!right)
                for (const Json& cell : factArticles())
                    if (cell["gender"] == gaps[part].gender && cell["case"] == "Nominativ")
                        pressed = cell["name"];
            QPushButton* cell = articleButton(window(), pressed);
            ASSERT_NE(cell, nullptr) << pressed;
            cell->click();
            QCoreApplication::processEvents();
            EXPECT_TRUE(practiceLine(window()).starts_with(articleFeedback(right, gaps[part])))
                << practiceLine(window()) << " for " << articleFeedback(right, gaps[part]);
            EXPECT_TRUE(framedThick(window(), gaps[part].cell)) << gaps[part].cell << " is not lit";
            if (!right) {
                EXPECT_FALSE(framedThick(window(), pressed)) << pressed << ", the wrong answer, is lit";
            }
        }
        EXPECT_EQ(shown->text().toStdString(), zoneSentence(sentence)) << "whole again once answered";
        EXPECT_TRUE(articleButtons(window()).empty());
        EXPECT_FALSE(window().paused()) << "the answer lets the flight go on";
        for (const auto& name : lit)
            EXPECT_EQ(shownColour(window(), labelNamed(name.get<std::string>())),
                      caseColour(caseName(zoneCase(sentence))))
                << name << " is not lit after the answer";
    }
    press(&window(), Qt::Key_Right);
    ASSERT_EQ(message(window()), farewellSentence());
    EXPECT_EQ(controlNamed<QLabel>(window(), "lblPoeng")->text().toStdString(),
              practiceWords()["score"].get<std::string>());
    for (const int missed : {2, 8, 15})
        EXPECT_NE(button(window(), ("cmdBom" + std::to_string(missed)).c_str()), nullptr) << missed;
    EXPECT_EQ(button(window(), "cmdBom3"), nullptr);
}

// Tab to the grid, the arrows to the article, Enter; D answers nothing
// here, the arrows do not leave the grid for another sentence, and Tab
// leaves it.
TEST_F(Row, TheGridOfArticlesByTheKeyboardAlone)
{
    press(&window(), Qt::Key_O);
    // Tab to the choice of what is asked, where Kasus is chosen; Down chooses Artikkel.
    startButton(window())->setFocus();
    int tabs = 0;
    while (QApplication::focusWidget()->objectName() != "radKasus" && tabs++ < 12)
        press(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), "radKasus") << "Tab does not reach Kasus";
    EXPECT_TRUE(controlNamed<QRadioButton>(window(), "radKasus")->isChecked());
    press(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(controlNamed<QRadioButton>(window(), "radArtikkel")->isChecked()) << "Down does not choose Artikkel";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->role(), QAccessible::RadioButton);
    press(&window(), Qt::Key_Right);
    press(&window(), Qt::Key_D);
    EXPECT_TRUE(practiceLine(window()).ends_with("Hvilken artikkel?")) << "D answered an article";
    sluttButton(window())->setFocus();
    press(QApplication::focusWidget(), Qt::Key_Tab);
    const std::vector<QPushButton*> cells = articleButtons(window());
    ASSERT_EQ(cells.size(), factArticles().size());
    EXPECT_EQ(QApplication::focusWidget(), cells.front()) << "Tab does not come to the grid's first cell";
    // Sentence 1 asks "das", accusative, neuter: one row down, two columns on.
    const std::string wanted = zoneGapArticles(1).front().cell;
    press(QApplication::focusWidget(), Qt::Key_Left);
    press(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), cells.front()) << "the arrows leave the grid at its edge";
    EXPECT_EQ(message(window()), gappedAt(1, 0)) << "an arrow in the grid went to another sentence";
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        press(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), articleButton(window(), wanted));
    press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(std::find(cells.begin(), cells.end(), QApplication::focusWidget()) == cells.end())
        << "Tab stays in the grid";
    press(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), articleButton(window(), wanted)) << "the grid's stop is the cell left";
    press(QApplication::focusWidget(), Qt::Key_Return);
    const std::string feedback = articleFeedback(true, zoneGapArticles(1).front());
    // The press shows itself before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return practiceLine(window()) == feedback; }))
        << practiceLine(window()) << " for " << feedback;
    EXPECT_EQ(message(window()), zoneSentence(1));
}

// The other kind chosen while a question stands asks that sentence again
// in it: the gaps and the grid come and go with the article, D answers
// only the case. Practice off and on keeps the kind chosen.
TEST_F(Row, ChoosingTheOtherKindAsksTheSentenceAgain)
{
    press(&window(), Qt::Key_O);
    auto* kasus = controlNamed<QRadioButton>(window(), "radKasus");
    ASSERT_NE(kasus, nullptr);
    press(&window(), Qt::Key_Right);
    ASSERT_EQ(practiceLine(window()), practiceWords()["question"].get<std::string>());
    controlNamed<QRadioButton>(window(), "radArtikkel")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(practiceLine(window()), "Hvilken artikkel?");
    EXPECT_EQ(message(window()), zoneGapped(1));
    EXPECT_EQ(articleButtons(window()).size(), factArticles().size());
    EXPECT_FALSE(button(window(), "cmdDativ")->isVisible());
    press(&window(), Qt::Key_O);
    press(&window(), Qt::Key_O);
    EXPECT_FALSE(kasus->isChecked()) << "practice off and on forgot the kind chosen";
    kasus->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(practiceLine(window()), "");
    press(&window(), Qt::Key_Right);
    ASSERT_EQ(practiceLine(window()), practiceWords()["question"].get<std::string>());
    controlNamed<QRadioButton>(window(), "radArtikkel")->click();
    kasus->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(practiceLine(window()), practiceWords()["question"].get<std::string>());
    EXPECT_EQ(message(window()), zoneSentence(2)) << "the sentence whole again for its case";
    EXPECT_TRUE(articleButtons(window()).empty());
    press(&window(), zoneCase(2) == layout::Case::Dat ? Qt::Key_D : Qt::Key_A);
    EXPECT_EQ(practiceLine(window()), practiceWords()["right"][caseName(zoneCase(2))].get<std::string>());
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
