// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's place in the window: Start has it from the first moment,
// and the window shows it there as it would after Tab.
#include "program.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sommerfugl;

TEST(KeyboardFocus, StartShowsItsFocusRingFromTheStart)
{
    Program program;
    program.show();
    FormWindow& window = program.window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));
    auto* slutt = window.findChild<QPushButton*>(QStringLiteral("cmdAvslutt"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(slutt, nullptr);

    // What the style is told when it paints Start: it has the focus, and the
    // keyboard put it there, which is what makes the style draw the ring.
    ASSERT_TRUE(start->hasFocus());
    QStyleOptionButton option;
    option.initFrom(start);
    EXPECT_TRUE(option.state.testFlag(QStyle::State_HasFocus));
    EXPECT_TRUE(option.state.testFlag(QStyle::State_KeyboardFocusChange));
    const QImage atFirst = start->grab().toImage();

    // Tab to Slutt: Start looks different without the focus, so the ring is
    // something to see. Shift+Tab, back to Start: it looks as it did at first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(slutt->hasFocus());
    const QImage withoutFocus = start->grab().toImage();
    EXPECT_TRUE(atFirst != withoutFocus) << "Start looks the same with the focus and without: no ring at first";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(start->hasFocus());
    EXPECT_TRUE(start->grab().toImage() == atFirst) << "Start looks different at first than after Tab";
}
