// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson: stretches of the flight in which the message box shows a
// sentence about the room and the chart lights the preposition, noun and
// gender column that the sentence uses, in the colour of its case.
#pragma once

#include "flight_paths.h"
#include "flight_state.h"
#include "form_surface.h"
#include "lesson_colours.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace sommerfugl {

// The chart labels that the lesson lights and a restart resets, in chart
// order: every label but the message box.
inline constexpr auto highlightSet = [] {
    std::array<Label, labelCount - 1> set{};
    for (std::size_t i = 0; i < set.size(); ++i)
        set[i] = static_cast<Label>(i);
    return set;
}();

// Up to six labels, lit in the order given.
struct LitLabels {
    template <typename... L> constexpr LitLabels(L... ls) : items{ls...}, count(sizeof...(ls))
    {
        static_assert(sizeof...(ls) <= 6);
    }
    std::array<Label, 6> items;
    std::size_t count;

    constexpr const Label* begin() const { return items.data(); }
    constexpr const Label* end() const { return items.data() + count; }
};

inline constexpr std::string_view farewell = "Auf Wiedersehen ...";

struct LessonZone {
    std::string_view showRetning; // shown while flying this way
    int showLo;                   // and lo < left < hi
    int showHi;
    std::string_view sentence;
    Colour colour; // the case: clrDativ or clrAkkusativ
    LitLabels lit;
    std::string_view clearRetning; // cleared while flying this way
    int clearFrom;                 // and from <= left <= to (noLowerBound: none)
    int clearTo;
    std::string_view clearCaption; // "" between sentences; the farewell after the last
};

// Short names keep each row on one line: H outbound, V return.
namespace zone_rows {
inline constexpr auto H = retningHoyre;
inline constexpr auto V = retningVenstre;
using enum Label;

// clang-format off
inline constexpr std::array<LessonZone, 15> lessonZones{{
    {H, 100, 1180, "In( da)s Zimmer kommt ein Schmetterling.", clrAkkusativ, {lblIn, lblZimmer, lblN}, H, 1180, 1230, ""},
    {H, 1230, 2310, "I(n de)m Zimmer steht ein Tisch.", clrDativ, {lblIn, lblZimmer, lblN}, H, 2310, 2360, ""},
    {H, 2360, 3440, "Auf dem Tisch steht eine Vase.", clrDativ, {lblAuf, lblTisch, lblM}, H, 3440, 3490, ""},
    {H, 3490, 4570, "In der Vase sind schöne Blumen.", clrDativ, {lblIn, lblVase, lblF}, H, 4570, 4620, ""},
    {H, 4620, 5700, "A(n de)m Tisch steht ein Stuhl.", clrDativ, {lblAn, lblTisch, lblM}, H, 5700, 5750, ""},
    {H, 5750, 6830, "Auf dem Stuhl sitzt niemand.", clrDativ, {lblAuf, lblStuhl, lblM}, H, 6830, 6880, ""},
    {H, 6880, 7960, "Der Schmetterling fliegt an die Wand.", clrAkkusativ, {lblAn, lblWand, lblF}, V, 7910, 7960, ""},
    {V, 6780, 7910, "An der Wand hinter dem Tisch hängen einige Bilder.", clrDativ, {lblAn, lblHinter, lblWand, lblTisch, lblM, lblF}, V, 6730, 6780, ""},
    {V, 6350, 6730, "Der Schmetterling setzt sich auf den Tisch.", clrAkkusativ, {lblAuf, lblTisch, lblM}, V, 6340, 6350, ""},
    {V, 5410, 6340, "Über dem Tisch hängt die Lampe an der Decke.", clrDativ, {lblÜber, lblAn, lblTisch, lblDecke, lblM, lblF}, V, 5360, 5410, ""},
    {V, 4510, 5360, "Zwischen den Bildern sieht man die Lampe.", clrDativ, {lblZwischen, lblBilder, lblPl}, V, 4460, 4510, ""},
    {V, 3610, 4460, "Neben der Vase liegt ein Buch.", clrDativ, {lblNeben, lblVase, lblF}, V, 3560, 3610, ""},
    {V, 2710, 3560, "Auf dem Buch liegt ein Ball.", clrDativ, {lblAuf, lblBuch, lblN}, V, 2660, 2710, ""},
    {V, 1810, 2660, "Das Buch liegt also unter dem Ball.", clrDativ, {lblUnter, lblBall, lblM}, V, 1760, 1810, ""},
    {V, 760, 1760, "Der Schmetterling fliegt an( da)s Fenster.", clrAkkusativ, {lblAn, lblFenster, lblN}, V, noLowerBound, 760, farewell},
}};
// clang-format on
} // namespace zone_rows

using zone_rows::lessonZones;

} // namespace sommerfugl
