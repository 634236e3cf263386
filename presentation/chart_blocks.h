// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's blocks: the parts that a screen too small for the whole
// window may place apart (the room beside or above the chart, the chart in
// one column or two), each keeping the inner layout that the table of
// controls gives it. A block is told by where it begins in the chart: it
// holds every chart control whose top lies from there to the next block.
#pragma once

#include "controls.h"

#include <array>
#include <cstddef>

namespace sommerfugl::layout {

enum class Block : unsigned char {
    Room,         // the scene and the butterfly, left of the chart
    Panel,        // the buttons and the message box: always in view
    Prepositions, // a list
    Cases,        // the key to the colours
    Articles,     // a table: rows by case, columns by gender
    Genders,
    Nouns, // a list
};

struct ChartBlock {
    Block block;
    int top;    // twips: where the block begins
    int column; // the column it takes where the chart is set in two
};

// clang-format off
inline constexpr std::array<ChartBlock, 6> chartBlocks{{
    {Block::Panel, 0, 0},
    {Block::Prepositions, 1560, 0},
    {Block::Cases, 2760, 0},
    {Block::Articles, 3600, 1},
    {Block::Genders, 4800, 1},
    {Block::Nouns, 5240, 1},
}};
// clang-format on

// The block a control belongs to.
constexpr Block blockOf(const Control& control)
{
    if (control.left < sceneWidth)
        return Block::Room;
    Block found = chartBlocks.front().block;
    for (const ChartBlock& row : chartBlocks)
        if (control.top >= row.top)
            found = row.block;
    return found;
}

static_assert(
    [] {
        for (std::size_t i = 1; i < chartBlocks.size(); ++i)
            if (chartBlocks[i].top <= chartBlocks[i - 1].top)
                return false;
        return chartBlocks.front().top == 0;
    }(),
    "the chart's blocks follow each other down the chart, the first at its top");

// Every control of a kind falls into one block, so that a block holds
// whole parts of the chart and no part is split between two.
static_assert(
    [] {
        for (const Control& a : controls)
            for (const Control& b : controls)
                if (a.kind == b.kind && blockOf(a) != blockOf(b))
                    return false;
        return true;
    }(),
    "a kind of control is split between two blocks");

} // namespace sommerfugl::layout
