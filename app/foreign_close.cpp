// SPDX-License-Identifier: GPL-3.0-or-later
#include "foreign_close.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace sommerfugl {

ForeignDestroyWatch::ForeignDestroyWatch(const QWidget& window, std::function<void()> destroyed)
    : window_(window), destroyed_(std::move(destroyed))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installNativeEventFilter(this);
}

bool ForeignDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
    // The program's own window, while the toolkit still believes it exists:
    // when the program itself destroys it, the toolkit has let go of it first.
    const WId ours = window_.internalWinId();
    if (ours != 0 && destroy->window == ours)
        destroyed_();
    return false;
}

} // namespace sommerfugl
