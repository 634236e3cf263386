// SPDX-License-Identifier: GPL-3.0-or-later
// sommerfugl-layout-json FILE: the window's sizes and names as the program
// has them (its client area, the room, the butterfly's frames, the blocks,
// every control with its block, its place in twips and in pixels and its
// font, the page's own buttons under the whole window and apart, practice's
// panel and the panel of buttons as it stands apart), written as JSON for
// the tests in node and Python, which would otherwise each keep a copy.
// Only what repeats the program goes here; what the lesson says, the tests
// keep in lesson.json, written from the lesson.
#include "chart_blocks.h"
#include "controls.h"
#include "drawings.h"
#include "page_controls.h"

#include <algorithm>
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

// A place in the window's pixels, with any more fields given.
std::string box(const layout::PixelRect& place, const std::string& more = "")
{
    return "{\"left\": " + std::to_string(place.left) + ", \"top\": " + std::to_string(place.top) + ", \"width\": "
           + std::to_string(place.width()) + ", \"height\": " + std::to_string(place.height()) + more + "}";
}

layout::PixelRect pixels(const layout::TwipRect& twips)
{
    return layout::pixelRect(twips.left, twips.top, twips.width, twips.height);
}

// The buttons share one face, the window's buttons'.
int buttonFontPixels() { return static_cast<int>(layout::theControl(layout::Kind::StartButton).font); }

// Where a window button stands where the chart stands apart: its slot of the row.
std::string apartOf(const layout::Control& control)
{
    for (std::size_t slot = 0; slot < layout::windowButtons.size(); ++slot)
        if (layout::windowButtons[slot] == control.kind)
            return ", \"apart\": " + box(pixels(layout::buttonSlot(slot)));
    return "";
}

std::string controlsJson()
{
    std::string json = "  \"controls\": [\n";
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& c = layout::controls[i];
        const layout::PixelRect place = layout::pixelRect(c);
        const layout::ChartBlock& block = layout::blockRow(layout::blockOf(c));
        const bool butterfly = c.kind == layout::Kind::Butterfly;
        json += "    {\"name\": " + quoted(c.name) + ", \"kind\": " + quoted(kindName(c.kind))
                + ", \"caption\": " + quoted(c.caption) + ", \"lesson\": " + (c.lesson ? "true" : "false")
                + ", \"block\": " + quoted(block.name) + ", \"column\": " + std::to_string(block.column)
                + ", \"fontPixels\": " + (butterfly ? "null" : std::to_string(static_cast<int>(c.font)))
                + ", \"twips\": [" + std::to_string(c.left) + ", " + std::to_string(c.top) + ", "
                + std::to_string(c.width) + ", " + std::to_string(c.height) + "]"
                + ", \"pixels\": {\"left\": " + std::to_string(place.left) + ", \"top\": " + std::to_string(place.top)
                + ", \"right\": " + std::to_string(place.right) + ", \"bottom\": " + std::to_string(place.bottom) + "}"
                + apartOf(c) + "}" + (i + 1 < layout::controls.size() ? "," : "") + "\n";
    }
    return json + "  ],\n";
}

std::string blocksJson()
{
    std::string json = "  \"blocks\": [";
    for (std::size_t i = 0; i < layout::windowBlocks.size(); ++i) {
        const layout::ChartBlock& row = layout::windowBlocks[i];
        json += std::string(i > 0 ? ", " : "") + "{\"name\": " + quoted(row.name)
                + ", \"column\": " + std::to_string(row.column) + "}";
    }
    return json + "],\n";
}

std::string pageControlsJson()
{
    std::string json = "  \"pageControls\": [\n";
    for (std::size_t i = 0; i < layout::pageControls.size(); ++i) {
        const layout::PageControl& row = layout::pageControls[i];
        json += "    {\"name\": " + quoted(row.name) + ", \"action\": " + quoted(row.action)
                + ", \"caption\": " + quoted(row.caption)
                + ", \"key\": " + (row.key != '\0' ? quoted(std::string_view(&row.key, 1)) : std::string("null"))
                + ", \"line\": " + std::to_string(row.line) + ", \"fontPixels\": " + std::to_string(buttonFontPixels())
                + ", \"whole\": " + box(pixels(row.whole)) + ", \"apart\": " + box(pixels(layout::apartPlace(i))) + "}"
                + (i + 1 < layout::pageControls.size() ? "," : "") + "\n";
    }
    return json + "  ],\n";
}

// The panel of buttons and the message where the chart stands apart: its
// own controls, and under them the rows that the page's buttons take there.
layout::PixelRect panelApart()
{
    layout::PixelRect panel{layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::clientHeight), 0, 0};
    const auto take = [&panel](const layout::PixelRect& place) {
        panel = {std::min(panel.left, place.left), std::min(panel.top, place.top), std::max(panel.right, place.right),
                 std::max(panel.bottom, place.bottom)};
    };
    for (const layout::Control& c : layout::controls)
        if (layout::blockOf(c) == layout::Block::Panel)
            take(layout::pixelRect(c));
    for (std::size_t i = 0; i < layout::pageControls.size(); ++i)
        take(pixels(layout::apartPlace(i)));
    return panel;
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
    json += blocksJson();
    json += controlsJson();
    json += pageControlsJson();
    json += "  \"practicePanel\": "
            + box(pixels(layout::practicePanel), ", \"fontPixels\": " + std::to_string(buttonFontPixels())) + ",\n";
    json += "  \"panelApart\": " + box(panelApart()) + "\n}\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << json;
    if (!file.flush()) {
        std::fprintf(stderr, "sommerfugl-layout-json: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
