// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <QObject>

namespace sommerfugl {

Program::Program() : flight_(window_, random_), destroyWatch_(window_, [this] { flight_.quit(); })
{
    QObject::connect(&window_, &FormWindow::startClicked, &window_, [this] { flight_.restart(); });
    QObject::connect(&window_, &FormWindow::sluttClicked, &window_, [this] { flight_.quit(); });
    QObject::connect(&window_, &FormWindow::timerFired, &window_, [this] { flight_.tick(); });
    QObject::connect(&window_, &FormWindow::previousSentenceAsked, &window_, [this] { flight_.previousSentence(); });
    QObject::connect(&window_, &FormWindow::nextSentenceAsked, &window_, [this] { flight_.nextSentence(); });
}

void Program::load() { flight_.restart(); }

void Program::show()
{
    load();
    window_.show();
}

} // namespace sommerfugl
