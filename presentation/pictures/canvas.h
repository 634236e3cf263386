// SPDX-License-Identifier: GPL-3.0-or-later
// A small paletted canvas: crisp shapes tested at pixel centres, no
// anti-aliasing, so that every picture fits a 256-colour table and comes out
// the same byte for byte on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sommerfugl::pictures {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Point {
    double x, y;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb ground);
    // A canvas that draws the same shapes magnified and shifted: a drawing
    // made for 60 pixels can fill an icon of 256.
    Canvas(int width, int height, Rgb ground, double scale, Point offset);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const { return palette_[index_[static_cast<std::size_t>(y * width_ + x)]]; }

    // Inclusive pixel ranges, as a drawing is measured: x0..x1, y0..y1.
    void fillRect(int x0, int y0, int x1, int y1, Rgb colour);
    // The ellipse inscribed in the inclusive box.
    void fillEllipse(int x0, int y0, int x1, int y1, Rgb colour);
    // A stroke of the given width between two pixel positions, round ends.
    void line(Point from, Point to, double width, Rgb colour);
    void fillPolygon(const std::vector<Point>& corners, Rgb colour);
    // Outline of a polygon: strokes along each edge.
    void strokePolygon(const std::vector<Point>& corners, double width, Rgb colour);
    void set(int x, int y, Rgb colour);
    // Restricts drawing to an inclusive box until cleared.
    void clipTo(int x0, int y0, int x1, int y1) { clip_ = {x0, y0, x1, y1}; }
    void clearClip() { clip_ = {0, 0, width_ - 1, height_ - 1}; }

    // The picture as a Windows bitmap: 8 bits a pixel, 256-entry colour
    // table, uncompressed, rows bottom-up.
    std::vector<std::uint8_t> toBmp() const;
    // The picture as a PNG with an indexed palette, the ground transparent.
    std::vector<std::uint8_t> toPng() const;

private:
    std::uint8_t indexOf(Rgb colour);
    Point map(Point p) const { return {p.x * scale_ + offset_.x, p.y * scale_ + offset_.y}; }

    int width_;
    int height_;
    std::array<int, 4> clip_;
    double scale_ = 1.0;
    Point offset_{0.0, 0.0};
    std::vector<Rgb> palette_;
    std::vector<std::uint8_t> index_;
};

} // namespace sommerfugl::pictures
