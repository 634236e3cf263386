// SPDX-License-Identifier: GPL-3.0-or-later
// sommerfugl-layout-json FILE: the window's sizes and names as the program
// has them (its client area, the room, the butterfly's frames, every
// control with its place in twips and in pixels), written as JSON for the
// tests in node and Python, which would otherwise each keep a copy. Only
// what repeats the program goes here; what the lesson says, the tests keep
// in lesson.json, written from the lesson.
#include "controls.h"
#include "drawings.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

using namespace sommerfugl;

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string_view kindName(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::StartButton: return "start button";
    case layout::Kind::EndButton: return "end button";
    case layout::Kind::Message: return "message";
    case layout::Kind::Preposition: return "preposition";
    case layout::Kind::CaseHeading: return "case heading";
    case layout::Kind::Article: return "article";
    case layout::Kind::GenderHeading: return "gender heading";
    case layout::Kind::Noun: return "noun";
    case layout::Kind::Butterfly: return "butterfly";
    }
    return "?";
}

std::string size(int width, int height)
{
    return "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + "}";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: sommerfugl-layout-json FILE.json\n", stderr);
        return 2;
    }
    std::string json = "{\n";
    json += "  \"twipsPerPixel\": " + std::to_string(layout::twipsPerPixel) + ",\n";
    json += "  \"client\": " + size(layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::clientHeight))
            + ",\n";
    const pictures::Canvas scene = pictures::drawScene();
    json += "  \"scene\": {\"width\": " + std::to_string(layout::pixelEdge(layout::sceneWidth))
            + ", \"picture\": " + size(scene.width(), scene.height()) + "},\n";
    json += "  \"frames\": {";
    for (int frame = 1; frame <= 4; ++frame) {
        const pictures::Canvas picture = pictures::drawFrame(frame);
        json += std::string(frame > 1 ? ", " : "") + "\"" + std::to_string(frame)
                + "\": " + size(picture.width(), picture.height());
    }
    json += "},\n";
    json += "  \"timer\": " + quoted(layout::timerName) + ",\n";
    json += "  \"controls\": [\n";
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& c = layout::controls[i];
        const layout::PixelRect pixels = layout::pixelRect(c);
        json += "    {\"name\": " + quoted(c.name) + ", \"kind\": " + quoted(kindName(c.kind))
                + ", \"caption\": " + quoted(c.caption) + ", \"lesson\": " + (c.lesson ? "true" : "false")
                + ", \"twips\": [" + std::to_string(c.left) + ", " + std::to_string(c.top) + ", "
                + std::to_string(c.width) + ", " + std::to_string(c.height) + "]"
                + ", \"pixels\": {\"left\": " + std::to_string(pixels.left) + ", \"top\": " + std::to_string(pixels.top)
                + ", \"right\": " + std::to_string(pixels.right) + ", \"bottom\": " + std::to_string(pixels.bottom)
                + "}}" + (i + 1 < layout::controls.size() ? "," : "") + "\n";
    }
    json += "  ]\n}\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << json;
    if (!file.flush()) {
        std::fprintf(stderr, "sommerfugl-layout-json: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
