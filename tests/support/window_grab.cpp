// SPDX-License-Identifier: GPL-3.0-or-later
// sommerfugl-window-grab TICKS FILE: the desktop window as it looks after
// the given number of ticks from its start, drawn offscreen and written as
// a PNG. The browser edition's tests hold the page's room to this picture.
#include "program.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    bool isNumber = false;
    const long long ticks = arguments.size() == 3 ? arguments[1].toLongLong(&isNumber) : -1;
    if (!isNumber || ticks < 0) {
        std::fputs("usage: sommerfugl-window-grab TICKS FILE.png\n", stderr);
        return 2;
    }
    sommerfugl::Program program;
    program.load();
    for (long long tick = 0; tick < ticks; ++tick)
        program.flight().tick();
    if (!program.window().grab().toImage().convertToFormat(QImage::Format_RGB32).save(arguments[2], "PNG")) {
        std::fprintf(stderr, "sommerfugl-window-grab: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
