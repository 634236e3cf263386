// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, offscreen: layout, fonts, colours, the butterfly's
// picture and position, the buttons and the timer; ticks are driven directly.
#include "colours.h"
#include "lesson_facts.h"
#include "lesson_zones.h"
#include "paint_meter.h"
#include "program.h"
#include "window_probe.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sommerfugl;

namespace {

QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// A pixel well inside a control (past its frame and clear of its text).
QColor insideColour(const QImage& shot, const QWidget* control)
{
    const QRect r = control->geometry();
    return shot.pixelColor(r.right() - 3, r.bottom() - 3);
}

QLabel* chartLabel(const FormWindow& window, const char* name)
{
    return window.findChild<QLabel*>(QString::fromUtf8(name));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { program.load(); }
    void runTicks(int count)
    {
        for (int i = 0; i < count; ++i)
            program.flight().tick();
    }
    QImage shot() { return program.window().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A tick by hand, with the window's own timer stopped after it: where
    // paints are counted, a tick of the real timer (armed when the window
    // loads and again where the pace changes) would land between two looks
    // on a slow machine and paint what the test did not do.
    void tickAlone()
    {
        program.flight().tick();
        flightTimer(program.window())->stop();
    }

    // The butterfly shows its frame picture, unscaled, at the rounded pixel position of left and top.
    void expectButterflyAt(const QImage& image, QPoint at, Frame frame)
    {
        const QLabel* fly = butterfly(program.window());
        ASSERT_FALSE(fly->isHidden());
        EXPECT_EQ(fly->pos(), at);
        EXPECT_EQ(fly->size(), program.window().framePixelSize(frame));
        const QImage picture = QImage(QStringLiteral(":/assets/fly%1.bmp").arg(static_cast<int>(frame)))
                                   .convertToFormat(QImage::Format_RGB32);
        const QRect visible = QRect(at, picture.size()).intersected(image.rect());
        EXPECT_EQ(image.copy(visible), picture.copy(visible.translated(-at)));
    }

    Program program;
};

} // namespace

TEST_F(WindowTest, HasItsCaptionAndFixedSize)
{
    FormWindow& window = program.window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vekselspreposisjonene"));
    EXPECT_EQ(window.objectName(), QStringLiteral("frmSommerfugl"));
    EXPECT_EQ(window.size(), QSize(792, 506 + 33)) << "the window and the row of buttons under it";
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "cannot be resized";
}

TEST_F(WindowTest, ControlsStandOnRoundedEdgesAndMeetWithoutGaps)
{
    const FormWindow& window = program.window();
    struct Case {
        const char* name;
        QRect rect;
    };
    const std::vector<Case> cases{
        {"lblMelding", QRect(QPoint(600, 33), QPoint(791, 104))},
        {"lblAn", QRect(QPoint(600, 104), QPoint(663, 130))},
        {"lblAuf", QRect(QPoint(664, 104), QPoint(727, 130))},
        {"lblZwischen", QRect(QPoint(728, 157), QPoint(791, 183))},
        {"lblDativ", QRect(QPoint(600, 211), QPoint(792, 236))}, // runs one pixel past the edge
        {"lblPD", QRect(QPoint(744, 293), QPoint(791, 319))},
        {"lblM", QRect(QPoint(600, 320), QPoint(647, 346))},
        {"lblZimmer", QRect(QPoint(696, 403), QPoint(743, 428))},
    };
    for (const Case& c : cases) {
        const QLabel* label = chartLabel(window, c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->geometry(), c.rect) << c.name;
    }
    EXPECT_EQ(startButton(window)->geometry(), QRect(600, 0, 96, 33));
    EXPECT_EQ(sluttButton(window)->geometry(), QRect(696, 0, 96, 33));
    // Stacked rows meet exactly: each row's top is the row above's bottom.
    for (const auto& [upper, lower] : std::vector<std::pair<const char*, const char*>>{{"lblAn", "lblIn"},
                                                                                       {"lblIn", "lblUnter"},
                                                                                       {"lblUnter", "lblAkkusativ"},
                                                                                       {"lblAkkusativ", "lblDativ"},
                                                                                       {"lblMN", "lblMA"},
                                                                                       {"lblMA", "lblMD"},
                                                                                       {"lblBall", "lblStuhl"},
                                                                                       {"lblStuhl", "lblTisch"}})
        EXPECT_EQ(chartLabel(window, upper)->geometry().bottom() + 1, chartLabel(window, lower)->geometry().top())
            << upper << " / " << lower;
}

TEST_F(WindowTest, EveryCaptionFitsItsLabelInTheFontInUse)
{
    const FormWindow& window = program.window();
    EXPECT_EQ(QFontInfo(chartFont(layout::FontSize::Small)).family(), QStringLiteral("Liberation Sans"))
        << "fonts-liberation should be installed";
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect().intersected(window.rect().translated(-label->pos()));
        EXPECT_LE(metrics.horizontalAdvance(label->text()), room.width()) << label->objectName().toStdString();
        EXPECT_LE(metrics.height(), room.height()) << label->objectName().toStdString();
    }
    for (const QPushButton* button : {startButton(window), sluttButton(window)})
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 8);

    // Each sentence and the farewell, wrapped at word boundaries, fits the message box.
    const QLabel* message = lessonLabel(window, Label::lblMelding);
    const QFontMetrics metrics(message->font());
    const QRect room = message->contentsRect();
    std::vector<std::string_view> texts{farewell};
    for (const LessonZone& zone : lessonZones)
        texts.push_back(zone.sentence);
    for (std::string_view text : texts) {
        const QString sentence = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, sentence);
        EXPECT_LE(needed.height(), room.height()) << text;
        EXPECT_LE(needed.width(), room.width()) << text;
    }
}

TEST_F(WindowTest, StartsNeutralEmptyAndWithoutButterfly)
{
    const FormWindow& window = program.window();
    EXPECT_TRUE(butterfly(window)->isHidden());
    EXPECT_EQ(lessonLabel(window, Label::lblMelding)->text(), QString());
    EXPECT_EQ(window.tickPeriod(), 150);
    EXPECT_TRUE(window.ticking());

    const QImage image = shot();
    for (std::size_t i = 0; i < labelCount; ++i)
        EXPECT_EQ(insideColour(image, lessonLabel(window, static_cast<Label>(i))), toQColor(clrNeutral))
            << layout::labelName(static_cast<Label>(i));
    for (const auto& [name, colour] : std::vector<std::pair<const char*, Colour>>{{"lblMN", clrNominativ},
                                                                                  {"lblPN", clrNominativ},
                                                                                  {"lblFA", clrAkkusativ},
                                                                                  {"lblPD", clrDativ},
                                                                                  {"lblAkkusativ", clrAkkusativ},
                                                                                  {"lblDativ", clrDativ}})
        EXPECT_EQ(insideColour(image, chartLabel(window, name)), toQColor(colour)) << name;
    // Where the butterfly will appear, the room still shows.
    EXPECT_EQ(image.copy(0, 300, 60, 59), window.scene().convertToFormat(QImage::Format_RGB32).copy(0, 300, 60, 59));
}

TEST_F(WindowTest, ShowsTheLessonAndTheButterflyAsItFlies)
{
    struct Case {
        int tick; // since the start
        std::string caption;
        Colour colour;
        std::vector<Label> lit;
        QPoint at;
        Frame frame;
        int interval;
    };
    const std::vector<Case> cases{
        {11,
         sommerfugl::testing::zoneSentence(1),
         clrAkkusativ,
         {Label::lblIn, Label::lblZimmer, Label::lblN},
         {7, 294},
         Frame::imgFly2,
         150},
        {124,
         sommerfugl::testing::zoneSentence(2),
         clrDativ,
         {Label::lblIn, Label::lblZimmer, Label::lblN},
         {83, -1},
         Frame::imgFly1,
         150}, // top is random here; checked loosely below
        {952,
         sommerfugl::testing::zoneSentence(9),
         clrAkkusativ,
         {Label::lblAuf, Label::lblTisch, Label::lblM},
         {427, 385},
         Frame::imgFly3,
         600},
        {1516, sommerfugl::testing::farewellSentence(), clrNeutral, {}, {51, 241}, Frame::imgFly3, 150},
    };
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        runTicks(c.tick - done);
        done = c.tick;
        const FormWindow& window = program.window();
        const QImage image = shot();
        EXPECT_EQ(lessonLabel(window, Label::lblMelding)->text().toStdString(), c.caption);
        EXPECT_EQ(insideColour(image, lessonLabel(window, Label::lblMelding)), toQColor(c.colour));
        for (Label label : highlightSet) {
            const bool lit = std::find(c.lit.begin(), c.lit.end(), label) != c.lit.end();
            EXPECT_EQ(insideColour(image, lessonLabel(window, label)), toQColor(lit ? c.colour : clrNeutral))
                << layout::labelName(label);
        }
        QPoint at = c.at;
        if (at.y() < 0) {
            at.setY(butterfly(window)->y());
            EXPECT_GE(at.y(), 190);
            EXPECT_LE(at.y(), 210);
        }
        expectButterflyAt(image, at, c.frame);
        EXPECT_EQ(window.tickPeriod(), c.interval);
    }
}

TEST_F(WindowTest, ButterflyNeverTouchesTheWallsAndRestsOnTheTable)
{
    // The black of the walls, the ceiling and the cross-bars round the opening.
    const QImage scene = program.window().scene().convertToFormat(QImage::Format_RGB32);
    const std::vector<QRect> walls{QRect(QPoint(105, 0), QPoint(599, 6)), QRect(QPoint(594, 0), QPoint(599, 511)),
                                   QRect(QPoint(94, 0), QPoint(121, 143)), QRect(QPoint(94, 322), QPoint(121, 511))};
    const auto isWall = [&](int x, int y) {
        if (scene.pixelColor(x, y) != Qt::black)
            return false;
        return std::any_of(walls.begin(), walls.end(), [&](const QRect& r) { return r.contains(x, y); });
    };
    int restingFolded = 0;
    for (int tick = 1; tick <= 1560; ++tick) {
        program.flight().tick();
        const QRect fly = butterfly(program.window())->geometry().intersected(scene.rect());
        for (int y = fly.top(); y <= fly.bottom(); ++y)
            for (int x = fly.left(); x <= fly.right(); ++x)
                ASSERT_FALSE(isWall(x, y)) << "tick " << tick << " covers the wall at " << x << "," << y;
        if (program.flight().state().top == 5780.0f && butterfly(program.window())->height() == 45) {
            const QRect rest = butterfly(program.window())->geometry();
            EXPECT_EQ(rest.bottom() + 1, 430) << "the folded frame stands on the table top";
            EXPECT_GE(rest.left(), 424) << "over the right end of the table, next to the chair";
            EXPECT_LE(rest.left(), 427);
            ++restingFolded;
        }
    }
    EXPECT_EQ(restingFolded, 3) << "five slow ticks on the table, three of them folded";
}

TEST_F(WindowTest, TheKeyboardReachesAndPressesBothButtons)
{
    FormWindow& window = program.window();
    // Tab goes from Start to Slutt.
    QWidget* next = startButton(window)->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, sluttButton(window));

    // Enter on the focused Start button presses it, like Space.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QSignalSpy pressed(&window, &FormWindow::startClicked);
        QTest::keyClick(startButton(window), key);
        EXPECT_TRUE(pressed.count() == 1 || pressed.wait(1000)) << key;
    }

    QSignalSpy ended(&window, &FormWindow::sluttClicked);
    QTest::keyClick(sluttButton(window), Qt::Key_Space);
    EXPECT_TRUE(ended.count() == 1 || ended.wait(1000));
}

TEST_F(WindowTest, RepaintsOnlyWhatChanged)
{
    FormWindow& window = program.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    runTicks(19);
    tickAlone(); // in the first sentence's zone
    flushPaints();
    PaintMeter meter(&window);

    // Writing the same caption and colours again paints nothing.
    window.setCaption(Label::lblMelding, sommerfugl::testing::zoneSentence(1));
    window.setBackColour(Label::lblIn, clrAkkusativ);
    window.setBackColour(Label::lblVor, clrNeutral);
    window.setImageLeft(program.flight().state().left);
    flushPaints();
    EXPECT_EQ(meter.paintEvents(), 0);

    // A tick inside the zone paints the butterfly's old and new places only.
    const QRect before = butterfly(window)->geometry();
    tickAlone();
    const QRect after = butterfly(window)->geometry();
    flushPaints();
    EXPECT_GT(meter.paintEvents(), 0);
    EXPECT_LE(meter.pixels(), regionArea(QRegion(before).united(after)) * 3 / 2);

    // A changed colour paints its label.
    meter.reset();
    window.setBackColour(Label::lblVor, clrDativ);
    flushPaints();
    EXPECT_EQ(meter.pixels(), regionArea(lessonLabel(window, Label::lblVor)->rect()));
}

TEST_F(WindowTest, TheTailOutOfSightPaintsNothing)
{
    FormWindow& window = program.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    runTicks(1699);
    tickAlone(); // the farewell is on show; the butterfly is past the left edge
    flushPaints();
    ASSERT_LT(butterfly(window)->geometry().right(), 0);
    PaintMeter meter(&window);
    for (int i = 0; i < 50; ++i) {
        tickAlone();
        flushPaints();
    }
    EXPECT_EQ(meter.paintEvents(), 0);
}

// The real timer, not driven by hand, carries the flight across the landing:
// every deadline lies the new period after the one before, from the tick
// that changed the pace on. It runs alone (RUN_SERIAL), so that no other test
// stalls the machine under it.
TEST(WindowTimer, FollowsTheLandingsChangesOfPace)
{
    using std::chrono::nanoseconds;
    struct Fire {
        nanoseconds due; // of the tick that just ran
        int periodAfter; // the period the flight asked for in that tick
        float left;
    };
    Program program;
    program.load();
    FormWindow& window = program.window();
    // By hand, to just before the descent slows for the landing.
    while (!(program.flight().state().retning == retningVenstre && program.flight().state().left <= 6420.0f))
        program.flight().tick();

    std::vector<Fire> fires;
    QObject::connect(&window, &FormWindow::timerFired, &window, [&] {
        fires.push_back({window.nextTickDue(), program.flight().state().tickInterval, program.flight().state().left});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.flight().state().left <= 6290.0f; }, 30000))
        << "the timer stopped ticking at left " << program.flight().state().left;

    std::vector<int> periods;
    for (std::size_t k = 1; k < fires.size(); ++k) {
        EXPECT_EQ(fires[k].due - fires[k - 1].due, std::chrono::milliseconds(fires[k - 1].periodAfter))
            << "the tick after left " << fires[k - 1].left;
        if (periods.empty() || periods.back() != fires[k - 1].periodAfter)
            periods.push_back(fires[k - 1].periodAfter);
    }
    // It went through the slow approach, the rest on the table, the take-off and back to the cruise.
    EXPECT_EQ(periods, (std::vector<int>{350, 600, 300, 150}));
}
