// SPDX-License-Identifier: GPL-3.0-or-later
// The five pictures: their stored form, and that the committed files are
// exactly what the generator draws.
#include "drawings.h"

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

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

} // namespace

TEST(Pictures, CommittedFilesAreWhatTheGeneratorDrawsInTheirStoredForm)
{
    struct Case {
        const char* name;
        int width, height;
        std::size_t bytes;
    };
    const std::vector<Case> cases{{"scene.bmp", 600, 512, 308278},
                                  {"fly1.bmp", 60, 59, 4618},
                                  {"fly2.bmp", 60, 45, 3778},
                                  {"fly3.bmp", 60, 45, 3778},
                                  {"fly4.bmp", 60, 59, 4618}};
    ASSERT_EQ(pictureFiles.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pictureFiles[i].name, c.name);
        const auto committed = readFile(std::string(SOMMERFUGL_ASSETS_DIR) + "/" + c.name);
        ASSERT_EQ(committed.size(), c.bytes);
        EXPECT_TRUE(committed == pictureFiles[i].draw().toBmp()) << "run sommerfugl-draw-pictures assets";

        EXPECT_EQ(committed[0], 'B');
        EXPECT_EQ(committed[1], 'M');
        EXPECT_EQ(le32(committed, 2), c.bytes);
        EXPECT_EQ(le32(committed, 14), 40u); // info header
        EXPECT_EQ(le32(committed, 18), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(le32(committed, 22), static_cast<std::uint32_t>(c.height)); // positive: bottom-up
        EXPECT_EQ(committed[28], 8);                                          // bits a pixel
        EXPECT_EQ(le32(committed, 30), 0u);                                   // uncompressed
        EXPECT_EQ(le32(committed, 46), 256u);                                 // colour table
        EXPECT_EQ(le32(committed, 10), 14u + 40u + 1024u);

        // The window shows them from its compiled-in copies, at their natural size.
        const QImage image(QStringLiteral(":/assets/") + QString::fromLatin1(c.name));
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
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
        const auto committed = readFile(std::string(SOMMERFUGL_ASSETS_DIR) + "/" + std::string(icon.name));
        EXPECT_TRUE(committed == icon.draw().toPng()) << "run sommerfugl-draw-pictures assets";
        const QImage image = QImage::fromData(committed.data(), static_cast<int>(committed.size()), "PNG");
        ASSERT_FALSE(image.isNull());
        const int size = icon.name == "icon-48.png" ? 48 : 256;
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(size / 2, size / 2).alpha(), 255) << "the body";
    }
}
