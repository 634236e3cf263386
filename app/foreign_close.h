// SPDX-License-Identifier: GPL-3.0-or-later
// Noticing that another program destroyed the window.
#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace sommerfugl {

// Another X11 client (a task manager, `xdotool windowclose`) can destroy
// the window outright, without asking it to close. The toolkit then goes on
// as if the window were still there, with nothing left to see; this watch
// calls `destroyed` instead, so that the program can end as when the window
// is closed. Elsewhere than on X11 it never fires.
class ForeignDestroyWatch final : public QAbstractNativeEventFilter {
public:
    ForeignDestroyWatch(const QWidget& window, std::function<void()> destroyed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void()> destroyed_;
};

} // namespace sommerfugl
