// SPDX-License-Identifier: GPL-3.0-or-later
// The five pictures: the committed files are exactly what the generator
// draws, and the window shows them as drawn.
#include "drawings.h"
#include "test_files.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

using namespace sommerfugl::pictures;

namespace {

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Pictures, CommittedFilesAreWhatTheGeneratorDrawsAndShowAsDrawn)
{
    struct Case {
        const char* name;
        int width, height;
    };
    const std::vector<Case> cases{{"scene.bmp", 600, 512},
                                  {"fly1.bmp", 60, 59},
                                  {"fly2.bmp", 60, 45},
                                  {"fly3.bmp", 60, 45},
                                  {"fly4.bmp", 60, 59}};
    ASSERT_EQ(pictureFiles.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pictureFiles[i].name, c.name);
        const Canvas drawn = pictureFiles[i].draw();
        const auto committed = readFile(std::string(sommerfugl::testing::files::assets) + "/" + c.name);
        EXPECT_TRUE(committed == drawn.toBmp()) << "run sommerfugl-draw-pictures assets";

        // The window shows them from its compiled-in copies, read by the
        // toolkit's own reader: at their natural size, pixel for pixel as drawn.
        const QImage image(QStringLiteral(":/assets/") + QString::fromLatin1(c.name));
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Rgb want = drawn.pixel(x, y);
                ASSERT_EQ(image.pixel(x, y), qRgb(want.r, want.g, want.b)) << x << "," << y;
            }
    }
}

TEST(Pictures, FoldedLeftIsTheMirrorOfFoldedRight)
{
    const Canvas right = drawFrame(2), left = drawFrame(3);
    for (int y = 0; y < right.height(); ++y)
        for (int x = 0; x < right.width(); ++x)
            ASSERT_EQ(left.pixel(x, y), right.pixel(right.width() - 1 - x, y));
}

TEST(Pictures, RoomObjectsStandWhereTheFlightNeedsThem)
{
    const Canvas scene = drawScene();
    const Rgb black{0, 0, 0}, white{255, 255, 255}, brown{204, 153, 51};
    // The opening in the left wall is clear between the cross-bars (below the casement's hinge);
    // the wall is solid above and below.
    for (int y = 155; y <= 321; ++y)
        for (int x = 105; x <= 111; ++x)
            ASSERT_EQ(scene.pixel(x, y), white) << x << "," << y;
    for (int y : {0, 100, 143, 322, 400, 511})
        EXPECT_EQ(scene.pixel(108, y), black) << y;
    EXPECT_EQ(scene.pixel(300, 3), black) << "ceiling";
    EXPECT_EQ(scene.pixel(596, 300), black) << "right wall";
    for (int x : {180, 330, 475})
        EXPECT_EQ(scene.pixel(x, 430), brown) << "table top at " << x;
    EXPECT_EQ(scene.pixel(200, 429), white) << "nothing stands on the table's left end";
}

TEST(Pictures, IconsAreTheButterflyOnATransparentGround)
{
    for (const auto& icon : iconFiles) {
        SCOPED_TRACE(std::string(icon.name));
        const auto committed = readFile(std::string(sommerfugl::testing::files::assets) + "/" + std::string(icon.name));
        EXPECT_TRUE(committed == icon.draw().toPng()) << "run sommerfugl-draw-pictures assets";
        const QImage image = QImage::fromData(committed.data(), static_cast<int>(committed.size()), "PNG");
        ASSERT_FALSE(image.isNull());
        const int size = icon.name == "icon-48.png" ? 48 : 256;
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(size / 2, size / 2).alpha(), 255) << "the body";
    }
}
