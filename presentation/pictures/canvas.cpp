// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sommerfugl::pictures {

Canvas::Canvas(int width, int height, Rgb ground) : Canvas(width, height, ground, 1.0, {0.0, 0.0}) { }

Canvas::Canvas(int width, int height, Rgb ground, double scale, Point offset)
    : width_(width), height_(height), scale_(scale), offset_(offset),
      index_(static_cast<std::size_t>(width * height), 0)
{
    palette_.push_back(ground);
    clearClip();
}

std::uint8_t Canvas::indexOf(Rgb colour)
{
    const auto it = std::find(palette_.begin(), palette_.end(), colour);
    if (it != palette_.end())
        return static_cast<std::uint8_t>(it - palette_.begin());
    if (palette_.size() == 256)
        throw std::length_error("more than 256 colours in one picture");
    palette_.push_back(colour);
    return static_cast<std::uint8_t>(palette_.size() - 1);
}

void Canvas::set(int x, int y, Rgb colour)
{
    if (x < clip_[0] || y < clip_[1] || x > clip_[2] || y > clip_[3])
        return;
    index_[static_cast<std::size_t>(y * width_ + x)] = indexOf(colour);
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgb colour)
{
    // Every pixel whose centre lies in the (magnified) box.
    const Point from = map({static_cast<double>(x0), static_cast<double>(y0)});
    const Point to = map({x1 + 1.0, y1 + 1.0});
    for (int y = std::max(static_cast<int>(std::ceil(from.y - 0.5)), 0); y + 0.5 < to.y && y < height_; ++y)
        for (int x = std::max(static_cast<int>(std::ceil(from.x - 0.5)), 0); x + 0.5 < to.x && x < width_; ++x)
            set(x, y, colour);
}

void Canvas::fillEllipse(int x0, int y0, int x1, int y1, Rgb colour)
{
    const Point from = map({static_cast<double>(x0), static_cast<double>(y0)});
    const Point to = map({x1 + 1.0, y1 + 1.0});
    const double cx = (from.x + to.x) / 2.0, cy = (from.y + to.y) / 2.0;
    const double rx = (to.x - from.x) / 2.0, ry = (to.y - from.y) / 2.0;
    for (int y = static_cast<int>(std::floor(from.y)); y < static_cast<int>(std::ceil(to.y)); ++y)
        for (int x = static_cast<int>(std::floor(from.x)); x < static_cast<int>(std::ceil(to.x)); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                set(x, y, colour);
        }
}

void Canvas::line(Point from, Point to, double width, Rgb colour)
{
    from = map(from);
    to = map(to);
    const double half = width * scale_ / 2.0;
    const int x0 = static_cast<int>(std::floor(std::min(from.x, to.x) - half));
    const int x1 = static_cast<int>(std::ceil(std::max(from.x, to.x) + half));
    const int y0 = static_cast<int>(std::floor(std::min(from.y, to.y) - half));
    const int y1 = static_cast<int>(std::ceil(std::max(from.y, to.y) + half));
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double t = length2 > 0 ? ((px - from.x) * dx + (py - from.y) * dy) / length2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - (from.x + t * dx), ey = py - (from.y + t * dy);
            if (ex * ex + ey * ey <= half * half)
                set(x, y, colour);
        }
}

void Canvas::fillPolygon(const std::vector<Point>& givenCorners, Rgb colour)
{
    std::vector<Point> corners;
    for (const Point& p : givenCorners)
        corners.push_back(map(p));
    double minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const double py = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i], b = corners[(i + 1) % corners.size()];
            if ((a.y <= py) != (b.y <= py))
                crossings.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x)
                set(x, y, colour);
    }
}

void Canvas::strokePolygon(const std::vector<Point>& corners, double width, Rgb colour)
{
    for (std::size_t i = 0; i < corners.size(); ++i)
        line(corners[i], corners[(i + 1) % corners.size()], width, colour);
}

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body)
{
    putBig32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: simple and exact.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t size = std::min<std::size_t>(65535, data.size() - at);
        out.push_back(at + size == data.size() ? 1 : 0);
        put16(out, static_cast<unsigned>(size));
        put16(out, static_cast<unsigned>(~size & 0xFFFF));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < data.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<std::uint8_t> Canvas::toPng() const
{
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(width_));
    putBig32(header, static_cast<std::uint32_t>(height_));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8-bit indexed, no interlace
    putChunk(out, "IHDR", header);
    std::vector<std::uint8_t> palette, alpha{0}; // the ground is transparent
    for (const Rgb& c : palette_) {
        palette.insert(palette.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                       static_cast<std::uint8_t>(c.b)});
    }
    putChunk(out, "PLTE", palette);
    putChunk(out, "tRNS", alpha);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height_; ++y) {
        rows.push_back(0); // no filter
        const auto row = index_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        rows.insert(rows.end(), row, row + width_);
    }
    putChunk(out, "IDAT", zlibStored(rows));
    putChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> Canvas::toBmp() const
{
    const std::uint32_t stride = (static_cast<std::uint32_t>(width_) + 3u) & ~3u;
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(height_);
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    // Info header: positive height means rows are stored bottom-up.
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width_));
    put32(out, static_cast<std::uint32_t>(height_));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // uncompressed
    put32(out, pixelBytes);
    put32(out, 3780); // 96 dots an inch, in dots a metre
    put32(out, 3780);
    put32(out, 256);
    put32(out, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb c = i < palette_.size() ? palette_[i] : Rgb{0, 0, 0};
        out.push_back(static_cast<std::uint8_t>(c.b));
        out.push_back(static_cast<std::uint8_t>(c.g));
        out.push_back(static_cast<std::uint8_t>(c.r));
        out.push_back(0);
    }
    for (int y = height_ - 1; y >= 0; --y) {
        const auto row = index_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        out.insert(out.end(), row, row + width_);
        out.insert(out.end(), stride - static_cast<std::uint32_t>(width_), 0);
    }
    return out;
}

} // namespace sommerfugl::pictures
