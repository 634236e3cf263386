// SPDX-License-Identifier: GPL-3.0-or-later
// frmSommerfugl: the room on the left, the grammar chart on the right, the
// two buttons, the message box and the butterfly; a Qt Widgets window that
// carries out the flight's window operations. Under it, the row the page
// shows under its window: practice's panel, then Forrige, Neste, Setninger,
// Øv, Pause and Les opp. While practice asks an article, the chart's
// article cells are the buttons the learner answers with.
#pragma once

// moc cannot read identifiers outside ASCII (lblÜber); it needs nothing from
// these headers, so it is spared them.
#ifndef Q_MOC_RUN
#include "controls.h"
#include "form_surface.h"
#include "page_controls.h"
#include "practice_session.h"
#include "tick_schedule.h"
#include "translation.h"
#include "window_on_show.h"
#endif

#include <QElapsedTimer>

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace sommerfugl {

class NotificationLabel;
class ReadAloud;

class FormWindow final : public QWidget, public FormSurface {
    Q_OBJECT

public:
    // In the standard the environment asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), or the one given.
    explicit FormWindow(QWidget* parent = nullptr);
    explicit FormWindow(words::Language language, QWidget* parent = nullptr);

    words::Language language() const { return language_; }

    void setWindowTop(int twips) override;
    void setImageLeft(float twips) override;
    void setImageTop(float twips) override;
    void showFrame(Frame frame) override;
    void setCaption(Label label, std::string_view text) override;
    void setBackColour(Label label, Colour colour) override;
    void setTimerInterval(int milliseconds) override;
    void endProgram() override;

    // The period in force and whether ticks are coming.
    int tickPeriod() const { return static_cast<int>(schedule_.period().count()); }
    bool ticking() const { return schedule_.running(); }
    // Whether the flight is held (the key P, or practice's question).
    bool paused() const { return schedule_.paused(); }

    // What practice has to tell after an event, applied in its order: a
    // question holds the flight and keeps the chart plain until it is
    // answered; the question and the score are heard after the sentence
    // they come with, the feedback at once.
    void showPractice(const practice::News& news);
    bool practiceOn() const { return practiceOn_; }
    // When the next tick is due, in nanoseconds on the window's monotonic clock.
    std::chrono::nanoseconds nextTickDue() const { return schedule_.due(); }
    std::chrono::nanoseconds clockNow() const;
    const QImage& scene() const { return scene_; }
    QSize framePixelSize(Frame frame) const;

signals:
    void startClicked();
    void sluttClicked();
    void timerFired();
    // The keys Left and Page Up, Right and Page Down: the flight goes to
    // the sentence before or after the one on show.
    void previousSentenceAsked();
    void nextSentenceAsked();
    // Setninger's list, or a sentence missed in practice: to that sentence.
    void sentenceAsked(int number);
    // Øv, the key O; and an answer to practice's question.
    void practiceToggled(bool on);
    void answerGiven(layout::Case answer);
    // What practice asks, Kasus or Artikkel; and an article's answer, the
    // name of the chart's cell pressed ("lblMD").
    void kindChosen(practice::Kind kind);
    void articleGiven(const QString& cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* addLabel(const layout::Control& control);
    QPushButton* addButton(const layout::Control& control);
    void addRow();
    void addPracticePanel();
    void placePracticePanel();
    void togglePractice();
    void answer(layout::Case answer);
    void addArticleCells();
    void armArticleCells(bool asking);
    bool takeGridKey(QObject* watched, QKeyEvent* event);
    void lightArticle(std::string_view cell);
    void unlight();
    void showGapped(const practice::GappedSentence& gapped);
    void showWhole();
    void showSentenceList();
    void jump(const std::function<void()>& go);
    void hold();
    void showHeld();
    void paintLessonLabel(Label label);
    void sayAfterSentence(const QString& text);
    // Where the lesson stands, on Setninger: the sentence on show, or the
    // one just gone between two; 0 before the first, and at the farewell.
    void showPlace(int sentence);
    void placeButterfly();
    void onTimer();
    void matchPicturesToScreen();
    void awaitEndOfStep();
    void endOfStep();
    void armTimer();
    bool takeSentenceKey(QKeyEvent* event);
    void goToSentence(bool next);
    void togglePause();
    void toggleReadAloud();
    void announceNews(std::string_view news);
    void announceText(const QString& text);
    // A word of the sources in the window's standard.
    QString text(std::string_view source) const;

    words::Language language_;
    QImage scene_;
    std::array<QImage, 4> frames_;
    // The pictures magnified to the screen's device pixels by whole-pixel
    // sampling, so that they stay crisp at any scale factor and the moving
    // butterfly always shows the very same device pixels.
    qreal picturesScale_ = 0;
    QPixmap sceneOnScreen_;
    std::array<QPixmap, 4> framesOnScreen_;
    std::array<QLabel*, labelCount> lessonLabels_{};
    std::vector<QPushButton*> buttons_; // Start, then Slutt, then the row's
    // The row under the window, by the action the page names it by.
    QPushButton* pauseButton_ = nullptr;
    QPushButton* readAloudButton_ = nullptr;
    QPushButton* practiceButton_ = nullptr;
    QPushButton* sentencesButton_ = nullptr;
    QMenu* sentenceList_ = nullptr;
    int place_ = -1;
    // Practice's panel: the question or the feedback with the answers, and
    // at the farewell the score with a button for each sentence missed.
    QWidget* practicePanel_ = nullptr;
    QLabel* practiceLine_ = nullptr;
    std::array<QPushButton*, 2> answerButtons_{}; // Dativ, Akkusativ
    std::array<QRadioButton*, 2> kindButtons_{};  // Kasus, Artikkel
    // The chart's article cells as buttons, in the table's order (rows by
    // case, columns by gender), over their labels while an article is
    // asked; the one the arrow keys have come to is the grid's one stop for Tab.
    std::vector<QPushButton*> articleCells_;
    std::size_t cellAt_ = 0;
    std::vector<QLabel*> lit_; // the article answered, with its case's and its gender's headings
    QWidget* result_ = nullptr;
    QVBoxLayout* resultLayout_ = nullptr;
    bool practiceOn_ = false;
    bool question_ = false; // practice's question stands: the flight holds, the chart stays plain
    practice::Kind questionKind_ = practice::Kind::Kasus;
    std::optional<practice::GappedSentence> gapped_; // the message box shows its sentence with gaps
    bool held_ = false;                              // the learner holds the flight (P)
    bool inJump_ = false;
    QString pendingSay_; // heard after the sentence the step leaves
    QLabel* imgFly_ = nullptr;
    NotificationLabel* lblMelding_ = nullptr;
    bool stepEndAwaited_ = false; // the message changed in the lesson's step
    // Says what changed at a key (held, read aloud on): a notification of
    // no size, made at the first news, which the window does not show.
    NotificationLabel* news_ = nullptr;
    ReadAloud* readAloud_ = nullptr;
    WindowOnShow onShow_;
    QTimer* tmrFly_ = nullptr;
    QElapsedTimer clock_;
    TickSchedule schedule_;
};

// The chart's face: Liberation Sans Bold where installed, else the
// system's bold sans-serif, sized in pixels so that the layout does not
// depend on the display's dots per inch.
QFont chartFont(layout::FontSize size);

} // namespace sommerfugl
