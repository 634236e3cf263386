// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology finds in the window: the window as a frame named
// by its title, a name for every control, the articles with their case and
// gender, the message as a notification that is shown anew for each
// sentence, and the case of each lit label. The events a screen reader hears
// over the desktop's accessibility bus are checked by atspi_test.py.
#include "colours.h"
#include "lesson_facts.h"
#include "notification_label.h"
#include "program.h"
#include "window_probe.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sommerfugl;

namespace {

QAccessibleInterface* accessibleOf(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

std::string nameOf(QObject* object) { return accessibleOf(object)->text(QAccessible::Name).toStdString(); }
std::string descriptionOf(QObject* object)
{
    return accessibleOf(object)->text(QAccessible::Description).toStdString();
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { program.load(); }
    FormWindow& window() { return program.window(); }
    QLabel* message() { return lessonLabel(window(), Label::lblMelding); }
    Program program;
};

// Records what the message says each time it is shown anew.
class ShowingRecorder : public QObject {
public:
    explicit ShowingRecorder(QLabel* label) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            heard.push_back(nameOf(watched) + " | " + descriptionOf(watched));
        return false;
    }
    std::vector<std::string> heard;
};

} // namespace

TEST_F(AccessibilityTest, TheWindowIsAFrameNamedByItsTitleAndEveryControlHasAName)
{
    QAccessibleInterface* frame = accessibleOf(&window());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Vekselspreposisjonene"));
    for (QWidget* control : window().findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = accessibleOf(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
    }
    EXPECT_EQ(accessibleOf(startButton(window()))->role(), QAccessible::Button);
    EXPECT_EQ(nameOf(startButton(window())), "Start");
    EXPECT_EQ(nameOf(sluttButton(window())), "Slutt");
    EXPECT_FALSE(descriptionOf(startButton(window())).empty());
    EXPECT_FALSE(descriptionOf(sluttButton(window())).empty());
    EXPECT_EQ(nameOf(lessonLabel(window(), Label::lblÜber)), "ÜBER");
    EXPECT_EQ(nameOf(lessonLabel(window(), Label::lblPl)), "PL");
    EXPECT_EQ(accessibleOf(butterfly(window()))->text(QAccessible::Name), QStringLiteral("Sommerfugl"));
}

TEST_F(AccessibilityTest, TheMessageIsANotificationNamedByItsText)
{
    EXPECT_EQ(accessibleOf(message())->role(), QAccessible::Notification);
    EXPECT_EQ(nameOf(message()), "Melding") << "at rest it is named by what it is";
    window().setCaption(Label::lblMelding, sommerfugl::testing::zoneSentence(13)); // said as shown
    EXPECT_EQ(nameOf(message()), sommerfugl::testing::zoneSpoken(13));
    window().setCaption(Label::lblMelding, "");
    EXPECT_EQ(nameOf(message()), "Melding");
    // A short form shown with its missing letters in brackets is named as it is said.
    window().setCaption(Label::lblMelding, sommerfugl::testing::zoneSentence(2));
    EXPECT_EQ(nameOf(message()), sommerfugl::testing::zoneSpoken(2));
    EXPECT_EQ(message()->text().toStdString(), sommerfugl::testing::zoneSentence(2)) << "the screen shows the brackets";
}

// A screen reader that switches voices finds the language of what the
// message says: German for the lesson, Norwegian for the box at rest.
TEST_F(AccessibilityTest, TheMessageSaysWhichLanguageItSpeaks)
{
    const auto textOf = [&] { return accessibleOf(message())->textInterface(); };
    ASSERT_NE(textOf(), nullptr);
    const auto language = [&] {
        int start = -1;
        int end = -1;
        const QString attributes = textOf()->attributes(0, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, textOf()->characterCount());
        return attributes.toStdString();
    };
    EXPECT_EQ(language(), "language:nb-NO;");
    window().setCaption(Label::lblMelding, sommerfugl::testing::zoneSentence(1));
    EXPECT_EQ(language(), "language:de-DE;");
    EXPECT_EQ(textOf()->text(0, textOf()->characterCount()).toStdString(), sommerfugl::testing::zoneSpoken(1));
    window().setCaption(Label::lblMelding, "");
    EXPECT_EQ(language(), "language:nb-NO;");
}

TEST_F(AccessibilityTest, EachArticleSaysItsCaseAndGender)
{
    const auto& articles = sommerfugl::testing::factArticles();
    ASSERT_EQ(articles.size(), 12u);
    for (const auto& article : articles) {
        QLabel* label = controlNamed<QLabel>(window(), article["name"].get<std::string>());
        ASSERT_NE(label, nullptr) << article["name"].get<std::string>();
        EXPECT_EQ(nameOf(label), article["heard"].get<std::string>()) << article["name"].get<std::string>();
    }
    // Labels whose names only look alike keep their captions.
    EXPECT_EQ(nameOf(lessonLabel(window(), Label::lblIn)), "IN");
    EXPECT_EQ(nameOf(lessonLabel(window(), Label::lblAn)), "AN");
}

TEST_F(AccessibilityTest, ALitLabelsDescriptionSaysItsCase)
{
    using sommerfugl::testing::factZones;
    const auto caseOf = [](int zone) { return factZones()[zone - 1]["case"].get<std::string>(); };
    const auto litBy = [](int zone) {
        std::vector<Label> lit{Label::lblMelding};
        for (const std::string& name : sommerfugl::testing::names(factZones()[zone - 1]["lit"]))
            lit.push_back(sommerfugl::testing::labelNamed(name));
        return lit;
    };
    for (int tick = 1; tick <= 11; ++tick) // tick 11: the first sentence
        program.flight().tick();
    for (Label label : litBy(1))
        EXPECT_EQ(descriptionOf(lessonLabel(window(), label)), caseOf(1)) << layout::labelName(label);
    EXPECT_EQ(descriptionOf(lessonLabel(window(), Label::lblAuf)), "") << "a label the first sentence leaves unlit";

    for (int tick = 12; tick <= 118; ++tick) // tick 118: emptied
        program.flight().tick();
    for (Label label : litBy(1))
        EXPECT_EQ(descriptionOf(lessonLabel(window(), label)), "") << layout::labelName(label);

    for (int tick = 119; tick <= 124; ++tick) // tick 124: the second sentence
        program.flight().tick();
    for (Label label : litBy(2))
        EXPECT_EQ(descriptionOf(lessonLabel(window(), label)), caseOf(2)) << layout::labelName(label);
}

// Each sentence is shown anew once, after its case is known; the emptying
// between sentences shows nothing; the farewell is shown. Every showing is
// what a screen reader presents as a notification.
TEST_F(AccessibilityTest, TheMessageIsShownAnewOnceForEachSentenceAndTheFarewell)
{
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    ShowingRecorder recorder(message());
    for (int tick = 1; tick <= 1530; ++tick) { // the farewell comes at tick 1516
        program.flight().tick();
        QCoreApplication::sendPostedEvents();
    }
    std::vector<std::string> expected;
    for (const auto& zone : sommerfugl::testing::factZones())
        expected.push_back(zone["spoken"].get<std::string>() + " | " + zone["case"].get<std::string>());
    expected.push_back(sommerfugl::testing::farewellSentence() + " | ");
    EXPECT_EQ(recorder.heard, expected);

    // Start empties the farewell in silence; the first sentence comes again.
    recorder.heard.clear();
    QTest::mouseClick(startButton(window()), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(nameOf(message()), "Melding");
    for (int tick = 1; tick <= 11; ++tick) {
        program.flight().tick();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(recorder.heard, std::vector<std::string>{expected.front()});
}
