// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <QObject>

namespace sommerfugl {

// Members are built in declaration order, so random_ and window_ already exist when flight_ takes
// them. destroyWatch_ comes last, and its callback ends the program the same way Slutt does.
Program::Program()
    : flight_(window_, random_), practice_(window_.language()), destroyWatch_(window_, [this] { flight_.quit(); })
{
    QObject::connect(&window_, &FormWindow::startClicked, &window_, [this] {
        // On Start, practice restarts before the flight does, and the window then shows what
        // practice reported.
        const practice::News news = practice_.start();
        flight_.restart();
        window_.showPractice(news);
    });
    QObject::connect(&window_, &FormWindow::sluttClicked, &window_, [this] { flight_.quit(); });
    // Timer ticks count as ordinary steps (jumped false). The sentence keys and buttons below pass
    // true.
    QObject::connect(&window_, &FormWindow::timerFired, &window_,
                     [this] { stepped([this] { flight_.tick(); }, false); });
    QObject::connect(&window_, &FormWindow::previousSentenceAsked, &window_,
                     [this] { stepped([this] { flight_.previousSentence(); }, true); });
    QObject::connect(&window_, &FormWindow::nextSentenceAsked, &window_,
                     [this] { stepped([this] { flight_.nextSentence(); }, true); });
    QObject::connect(&window_, &FormWindow::sentenceAsked, &window_,
                     [this](int number) { stepped([this, number] { flight_.goToSentence(number); }, true); });
    QObject::connect(&window_, &FormWindow::practiceToggled, &window_,
                     [this](bool on) { window_.showPractice(practice_.setOn(on)); });
    QObject::connect(&window_, &FormWindow::kindChosen, &window_,
                     [this](practice::Kind kind) { window_.showPractice(practice_.setKind(kind)); });
    QObject::connect(&window_, &FormWindow::answerGiven, &window_,
                     [this](layout::Case answer) { window_.showPractice(practice_.answer(answer)); });
    QObject::connect(&window_, &FormWindow::articleGiven, &window_, [this](const QString& cell) {
        window_.showPractice(practice_.answerArticle(cell.toStdString()));
    });
}

void Program::stepped(const std::function<void()>& step, bool jumped)
{
    // The flight state is taken before and after the step so practice can compare the two. Its
    // answer is shown after every step, timer ticks included.
    const FlightState before = flight_.state();
    step();
    window_.showPractice(practice_.stepped(before, flight_.state(), jumped));
}

void Program::load() { flight_.restart(); }

void Program::show()
{
    // load runs before the window is shown, so the first frame already shows the starting state.
    load();
    window_.show();
}

} // namespace sommerfugl
