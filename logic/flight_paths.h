// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of the flight: the climb through the window opening and the
// cruise on the way out, the descent, landing, take-off and exit on the
// way back. All thresholds are whole twips.
#pragma once

#include <array>
#include <limits>

namespace sommerfugl {

// ---- Start and step ---------------------------------------------------

// Start puts the butterfly low outside the open window, at the normal pace.
inline constexpr int startLeft = 0;
inline constexpr int startTop = 4500;
inline constexpr int normalTickInterval = 150; // ms
// Every tick moves the butterfly this far, right on the way out, left on the way back.
inline constexpr int flightStep = 10;

// ---- Outbound ---------------------------------------------------------

// Once the butterfly has reached minLeft, its top may be no lower than ceiling.
struct OutboundCeiling {
    int minLeft;
    int ceiling;
};

// clang-format off
inline constexpr std::array<OutboundCeiling, 20> outboundCeilings{{
    {50, 4450},
    {100, 4410},
    {150, 4370},
    {200, 4330},
    {250, 4310},
    {300, 4230},
    {350, 4170},
    {400, 4120},
    {450, 4060},
    {500, 3920},
    {550, 3800},
    {600, 3720},
    {650, 3650},
    {700, 3500},
    {750, 3420},
    {800, 3320},
    {850, 3280},
    {900, 3200},
    {950, 3120},
    {1000, 3060},
}};
// clang-format on

// Level held just inside the room, before the cruise begins.
inline constexpr int outboundLevel = 3000;
inline constexpr int outboundLevelFrom = 1050;
inline constexpr int outboundLevelTo = 1500; // exclusive
// From here to the far wall the height is drawn afresh on every tick.
inline constexpr int flutterFrom = 1200;
inline constexpr int cruiseBase = 2850;
inline constexpr int flutterSpan = 300;

// The far wall: the butterfly turns on the tick that reaches it.
inline constexpr int turnLeft = 7960;

// ---- Return -----------------------------------------------------------

// A height that the turn can leave exactly at the cruise's middle is
// nudged down before the descent table.
inline constexpr int nudgeExactTop = 3000;
inline constexpr int nudgeFrom = 7910; // inclusive
inline constexpr int nudgeTo = 7960;   // inclusive
inline constexpr int nudgedTop = 3100;

enum class TopTest : unsigned char {
    Below,   // top < value: a floor, can only push the butterfly down
    Above,   // top > value: a ceiling, can only pull it up
    AtLeast, // top >= value
    Always,  // every tick: value + flutterSpan * r
};

inline constexpr int noLowerBound = std::numeric_limits<int>::min();
inline constexpr int keepInterval = 0;

struct ReturnRule {
    int from; // left, inclusive (noLowerBound: none)
    int to;   // left, exclusive
    TopTest test;
    int limit;    // what the test compares top with (unused by Always)
    int setTop;   // the top to set, or the base of the random band
    int interval; // new timer period in ms, or keepInterval
};

// clang-format off
inline constexpr std::array<ReturnRule, 45> returnRules{{
    // descent from the far wall
    {7860, 7910, TopTest::Below, 3220, 3220, keepInterval},
    {7810, 7860, TopTest::Below, 3350, 3350, keepInterval},
    {7710, 7810, TopTest::Below, 3470, 3470, keepInterval},
    {7610, 7710, TopTest::Below, 3530, 3530, keepInterval},
    {7510, 7610, TopTest::Below, 3710, 3710, keepInterval},
    {7410, 7510, TopTest::Below, 3830, 3830, keepInterval},
    {7310, 7410, TopTest::Below, 4070, 4070, keepInterval},
    {7210, 7310, TopTest::Below, 4220, 4220, keepInterval},
    {7110, 7210, TopTest::Below, 4360, 4360, keepInterval},
    {7010, 7110, TopTest::Below, 4520, 4520, keepInterval},
    {6910, 7010, TopTest::Below, 4700, 4700, keepInterval},
    {6810, 6910, TopTest::Below, 5020, 5020, keepInterval},
    {6710, 6810, TopTest::Below, 5350, 5350, keepInterval},
    // approach, slowing down, and the landing on the table top
    {6610, 6710, TopTest::Below, 5440, 5440, 250},
    {6510, 6610, TopTest::Below, 5550, 5550, 350},
    {6360, 6410, TopTest::Below, 5780, 5780, 600},
    // take-off
    {6310, 6360, TopTest::AtLeast, 5780, 5600, 300},
    // climb back to cruising height at the normal pace
    {6260, 6310, TopTest::Above, 5260, 5260, normalTickInterval},
    {6160, 6260, TopTest::Above, 4770, 4770, keepInterval},
    {6060, 6160, TopTest::Above, 4410, 4410, keepInterval},
    {5960, 6060, TopTest::Above, 4230, 4230, keepInterval},
    {5860, 5960, TopTest::Above, 4070, 4070, keepInterval},
    {5760, 5860, TopTest::Above, 4020, 4020, keepInterval},
    {5660, 5760, TopTest::Above, 3860, 3860, keepInterval},
    {5560, 5660, TopTest::Above, 3720, 3720, keepInterval},
    {5460, 5560, TopTest::Above, 3500, 3500, keepInterval},
    {5360, 5460, TopTest::Above, 3320, 3320, keepInterval},
    {5260, 5360, TopTest::Above, 3150, 3150, keepInterval},
    // cruise across the room
    {1260, 5260, TopTest::Always, 0, 2850, keepInterval},
    // sink towards the window opening
    {1160, 1260, TopTest::Below, 3080, 3080, keepInterval},
    {1060, 1160, TopTest::Below, 3110, 3110, keepInterval},
    {960, 1060, TopTest::Below, 3330, 3330, keepInterval},
    {910, 960, TopTest::Below, 3370, 3370, keepInterval},
    {860, 910, TopTest::Below, 3430, 3430, keepInterval},
    {810, 860, TopTest::Below, 3570, 3570, keepInterval},
    {760, 810, TopTest::Below, 3620, 3620, keepInterval},
    {710, 760, TopTest::Below, 3660, 3660, keepInterval},
    {660, 710, TopTest::Below, 3720, 3720, keepInterval},
    {610, 660, TopTest::Below, 3800, 3800, keepInterval},
    {560, 610, TopTest::Below, 3820, 3820, keepInterval},
    {510, 560, TopTest::Below, 3950, 3950, keepInterval},
    {460, 510, TopTest::Below, 4100, 4100, keepInterval},
    {410, 460, TopTest::Below, 4320, 4320, keepInterval},
    {360, 410, TopTest::Below, 4420, 4420, keepInterval},
    // out through the window and away, for ever
    {noLowerBound, 360, TopTest::Always, 0, 4600, keepInterval},
}};
// clang-format on

} // namespace sommerfugl
