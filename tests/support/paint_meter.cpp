// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint_meter.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

namespace sommerfugl {

long long regionArea(const QRegion& region)
{
    long long area = 0;
    for (const QRect& r : region)
        area += static_cast<long long>(r.width()) * r.height();
    return area;
}

void flushPaints()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

PaintMeter::PaintMeter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

PaintMeter::~PaintMeter() { qApp->removeEventFilter(this); }

bool PaintMeter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == window_ || window_->isAncestorOf(widget)) {
            ++events_;
            pixels_ += regionArea(static_cast<QPaintEvent*>(event)->region());
        }
    }
    return false;
}

} // namespace sommerfugl
