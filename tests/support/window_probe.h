// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls by their own names, as a test or a benchmark looks
// at them: found among the window's children, not through the window's API.
#pragma once

#include "controls.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace sommerfugl {

template <typename T> T* controlNamed(const QWidget& window, std::string_view name)
{
    return window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

inline QLabel* lessonLabel(const QWidget& window, Label label)
{
    return controlNamed<QLabel>(window, layout::labelName(label));
}
inline QLabel* butterfly(const QWidget& window)
{
    return controlNamed<QLabel>(window, layout::theControl(layout::Kind::Butterfly).name);
}
inline QPushButton* startButton(const QWidget& window)
{
    return controlNamed<QPushButton>(window, layout::theControl(layout::Kind::StartButton).name);
}
inline QPushButton* sluttButton(const QWidget& window)
{
    return controlNamed<QPushButton>(window, layout::theControl(layout::Kind::EndButton).name);
}
inline QTimer* flightTimer(const QWidget& window) { return controlNamed<QTimer>(window, layout::timerName); }

} // namespace sommerfugl
