// SPDX-License-Identifier: GPL-3.0-or-later
// The window's blocks: the parts that a screen too small for the whole
// window may place apart (the room beside or above the chart, the chart in
// one column or two), each keeping the inner layout that the table of
// controls gives it. A chart block is told by the kinds of control it
// holds: from its first kind up to the next block's first kind, in the
// order of the kinds. The room holds what stands left of the chart.
#pragma once

#include "controls.h"
#include "words.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace sommerfugl::layout {

enum class Block : unsigned char {
    Room,  // the scene and the butterfly, left of the chart
    Panel, // the buttons and the message box: always in view
    Prepositions,
    Cases, // the key to the colours
    Articles,
    Genders,
    Nouns,
};

// What a block is to a screen reader: a plain group, a list of its labels,
// or a table (rows by case, columns by gender).
enum class BlockRole : unsigned char { Group, List, Table };

struct ChartBlock {
    Block block;
    std::string_view name; // the page's name for it
    Kind first;            // the first kind of control it holds
    int column;            // the column it takes where the chart is set in two; -1: the room, apart from the chart
    BlockRole role;
    std::string_view spokenName; // what a screen reader calls a list or a table
};

// The room first, then the chart's blocks from its top down.
// clang-format off
inline constexpr std::array<ChartBlock, 7> windowBlocks{{
    {Block::Room, "room", Kind::Butterfly, -1, BlockRole::Group, {}},
    {Block::Panel, "panel", Kind::StartButton, 0, BlockRole::Group, {}},
    {Block::Prepositions, "prepositions", Kind::Preposition, 0, BlockRole::List, words::prepositions},
    {Block::Cases, "cases", Kind::CaseHeading, 0, BlockRole::Group, {}},
    {Block::Articles, "articles", Kind::Article, 1, BlockRole::Table, words::articles},
    {Block::Genders, "genders", Kind::GenderHeading, 1, BlockRole::Group, {}},
    {Block::Nouns, "nouns", Kind::Noun, 1, BlockRole::List, words::nouns},
}};
// clang-format on

constexpr const ChartBlock& blockRow(Block block)
{
    std::size_t at = 0;
    while (at + 1 < windowBlocks.size() && windowBlocks[at].block != block)
        ++at;
    return windowBlocks[at];
}

// The block a control belongs to.
constexpr Block blockOf(const Control& control)
{
    if (control.left < sceneWidth)
        return Block::Room;
    Block found = Block::Panel;
    for (const ChartBlock& row : windowBlocks)
        if (row.column >= 0 && control.kind >= row.first)
            found = row.block;
    return found;
}

// The block's top in the window, in twips: its highest control's.
constexpr int blockTop(Block block)
{
    int top = clientHeight;
    for (const Control& control : controls)
        if (blockOf(control) == block && control.top < top)
            top = control.top;
    return top;
}

// The chart's blocks follow each other down the chart, each holding
// controls, so that the chart in one column reads as the window does.
static_assert(
    [] {
        int above = -1;
        for (const ChartBlock& row : windowBlocks) {
            if (row.column < 0)
                continue;
            const int top = blockTop(row.block);
            if (top >= clientHeight || top <= above)
                return false;
            above = top;
        }
        return true;
    }(),
    "the chart's blocks follow each other down the chart, none of them empty");

// The chart's blocks hold every kind but the butterfly, each kind in one block.
static_assert(
    [] {
        for (const Control& control : controls)
            if ((control.kind == Kind::Butterfly) != (blockOf(control) == Block::Room))
                return false;
        return true;
    }(),
    "the room holds the butterfly and nothing of the chart");

} // namespace sommerfugl::layout
