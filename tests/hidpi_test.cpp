// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a scaled screen (run with QT_SCALE_FACTOR set): pictures
// stay crisp, every picture pixel a block of whole device pixels, and the
// moving butterfly keeps the very same device pixels wherever it is.
#include "program.h"
#include "window_probe.h"

#include <QGuiApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace sommerfugl;

namespace {

QImage grabDevicePixels(FormWindow& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y); }

} // namespace

TEST(HighDpi, PicturesStayCrispAtTheScreensScale)
{
    Program program;
    FormWindow& window = program.window();
    program.show();
    const qreal scale = window.devicePixelRatioF();
    ASSERT_GT(scale, 1.0) << "run with QT_SCALE_FACTOR above 1";
    const QImage shot = grabDevicePixels(window);
    using namespace layout;
    EXPECT_EQ(shot.size(), QSize(qRound(pixelEdge(clientWidth) * scale), qRound(pixelEdge(wholeHeight) * scale)));

    const QImage scene = window.scene().convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> sceneColours;
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x)
            sceneColours.insert(scene.pixel(x, y));

    // Along the left wall's edge and the table top: each device pixel shows the picture pixel under it, unblended.
    for (const QRect& region : {QRect(96, 300, 20, 40), QRect(170, 424, 320, 16)}) {
        const QRect device(QPoint(qRound(region.left() * scale), qRound(region.top() * scale)),
                           QPoint(qRound((region.right() + 1) * scale) - 1, qRound((region.bottom() + 1) * scale) - 1));
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x) {
                ASSERT_TRUE(sceneColours.count(at(shot, x, y))) << "blended colour at " << x << "," << y;
                if (scale == 2.0) { // an exact 2 x 2 block for every picture pixel
                    ASSERT_EQ(at(shot, x, y), scene.pixel(x / 2, y / 2)) << x << "," << y;
                }
            }
    }
}

TEST(HighDpi, TheButterflyLooksTheSameWhereverItIs)
{
    Program program;
    FormWindow& window = program.window();
    program.show();
    const qreal scale = window.devicePixelRatioF();
    ASSERT_GT(scale, 1.0);
    // The even ticks show the same frame (wings spread), in the cruise across the room.
    for (int i = 0; i < 300; ++i)
        program.flight().tick();
    const auto sprite = [&] {
        const QImage shot = grabDevicePixels(window);
        const QRect r = butterfly(window)->geometry();
        const QPoint device(qRound(r.left() * scale), qRound(r.top() * scale));
        return shot.copy(QRect(device, QSize(qRound(60 * scale) - 1, qRound(r.height() * scale) - 1)));
    };
    const QImage first = sprite();
    const QPoint firstAt = butterfly(window)->pos();
    for (int pair = 0; pair < 10; ++pair) { // ten more even ticks, each at another position
        program.flight().tick();
        program.flight().tick();
        ASSERT_NE(butterfly(window)->pos(), firstAt);
        EXPECT_EQ(sprite(), first) << "no shimmer as it moves, tick " << 302 + 2 * pair;
    }
    if (scale == 2.0) {
        // And at 2 its device pixels are exact 2 x 2 blocks of the frame picture.
        const QImage frame = QImage(QStringLiteral(":/assets/fly1.bmp")).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                ASSERT_EQ(first.pixel(x, y), frame.pixel(x / 2, y / 2)) << x << "," << y;
    }
}
