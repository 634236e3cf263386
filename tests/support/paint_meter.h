// SPDX-License-Identifier: GPL-3.0-or-later
// Counts what a window actually repaints: every paint event of the window
// and its controls, as a region in the window's coordinates.
#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

namespace sommerfugl {

class PaintMeter final : public QObject {
public:
    explicit PaintMeter(QWidget* window);
    ~PaintMeter() override;

    int paintEvents() const { return events_; }
    // Pixels painted, summed over the events (overlaps counted each time).
    long long pixels() const { return pixels_; }
    void reset()
    {
        events_ = 0;
        pixels_ = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    int events_ = 0;
    long long pixels_ = 0;
};

// The area of a region in pixels.
long long regionArea(const QRegion& region);

// Lets every window paint what is pending, without waiting.
void flushPaints();

} // namespace sommerfugl
