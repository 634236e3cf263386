// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told: every control's name, the sentences as
// they change, and the case of each lit label.
#include "colours.h"
#include "lesson_zones.h"
#include "program.h"
#include "window_probe.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sommerfugl;

namespace {

// Qt hands accessibility events to an update handler only while a platform
// bridge is active (a desktop's AT-SPI bus), which a test machine lacks; the
// window reports each announcement it makes, and that is what is captured.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.load();
        QObject::connect(&program.window(), &FormWindow::announced,
                         [this](const QString& control, QAccessible::Event change) {
                             events.push_back(control.toStdString()
                                              + (change == QAccessible::NameChanged ? " name" : " description"));
                         });
    }
    std::vector<std::string> events;
    Program program;
};

} // namespace

TEST_F(AccessibilityTest, EveryControlHasAName)
{
    FormWindow& window = program.window();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
    }
    EXPECT_EQ(startButton(window)->accessibleName(), QStringLiteral("Start"));
    EXPECT_EQ(sluttButton(window)->accessibleName(), QStringLiteral("Slutt"));
    EXPECT_FALSE(startButton(window)->accessibleDescription().isEmpty());
    EXPECT_FALSE(sluttButton(window)->accessibleDescription().isEmpty());
    EXPECT_EQ(lessonLabel(window, Label::lblÜber)->accessibleName(), QStringLiteral("ÜBER"));
}

TEST_F(AccessibilityTest, AnnouncesEachSentenceAndTheCaseOfLitLabels)
{
    FormWindow& window = program.window();
    for (int i = 0; i < 10; ++i)
        program.flight().tick();
    events.clear();

    program.flight().tick(); // tick 11: the first sentence appears, in the accusative
    EXPECT_EQ(events, (std::vector<std::string>{"lblMelding name", "lblMelding description", "lblIn description",
                                                "lblZimmer description", "lblN description"}));
    const QLabel* message = lessonLabel(window, Label::lblMelding);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(message));
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("In( da)s Zimmer kommt ein Schmetterling."));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(lessonLabel(window, Label::lblIn))->text(QAccessible::Description),
              QStringLiteral("Akkusativ"));

    events.clear();
    program.flight().tick(); // the same sentence again: nothing new to say
    EXPECT_TRUE(events.empty());

    for (int i = 13; i < 118; ++i) // ticks 13 to 117
        program.flight().tick();
    events.clear();
    program.flight().tick(); // tick 118: cleared
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "lblMelding name");
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Melding"));
    EXPECT_EQ(lessonLabel(window, Label::lblIn)->accessibleDescription(), QString());

    for (int i = 119; i <= 124; ++i)
        program.flight().tick();
    EXPECT_EQ(lessonLabel(window, Label::lblZimmer)->accessibleDescription(), QStringLiteral("Dativ"));
}
