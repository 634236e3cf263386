// SPDX-License-Identifier: GPL-3.0-or-later
// Sommerfugl: a butterfly flies through a room and teaches the German
// two-way prepositions.
#include "display_opening.h"
#include "program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Without any display the toolkit would abort with a misleading message;
    // say plainly what is missing instead.
    if (!sommerfugl::displayConfigured(argc, argv, std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"))) {
        std::fputs((sommerfugl::noDisplayLine() + "\n").c_str(), stderr);
        return 1;
    }
    // A display named but not there (a stale remote session, a desktop that
    // has gone): one line and status 1 rather than the toolkit's abort.
    sommerfugl::DisplayOpening opening;
    QApplication application(argc, argv);
    opening.opened();
    sommerfugl::Program program;
    program.show();
    return application.exec();
}
