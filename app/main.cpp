// SPDX-License-Identifier: GPL-3.0-or-later
// Sommerfugl: a butterfly flies through a room and teaches the German
// two-way prepositions.
#include "notification_label.h"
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
        std::fputs("sommerfugl: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY to a running desktop, "
                   "or start it under xvfb-run\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    sommerfugl::installAccessibleFactories(); // before the first widget exists
    sommerfugl::Program program;
    program.show();
    return application.exec();
}
