// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <QObject>

#include <cstring>

namespace sommerfugl {

Program::Program() : flight_(window_, random_), destroyWatch_(window_, [this] { flight_.quit(); })
{
    QObject::connect(&window_, &FormWindow::startClicked, &window_, [this] { flight_.restart(); });
    QObject::connect(&window_, &FormWindow::sluttClicked, &window_, [this] { flight_.quit(); });
    QObject::connect(&window_, &FormWindow::timerFired, &window_, [this] { flight_.tick(); });
}

void Program::load() { flight_.restart(); }

void Program::show()
{
    load();
    window_.show();
}

bool displayConfigured(int argc, const char* const* argv, const char* qpaPlatform, const char* display,
                       const char* waylandDisplay)
{
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (set(qpaPlatform) || set(display) || set(waylandDisplay))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0
            || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    return false;
}

} // namespace sommerfugl
