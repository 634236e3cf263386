// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the window frmSommerfugl, named once: what it is, where
// it stands in twips, and how it looks. The desktop window and the browser
// page both build themselves from this one table.
#pragma once

#include "colours.h"
#include "form_surface.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sommerfugl::layout {

inline constexpr int twipsPerPixel = 15;
inline constexpr int clientWidth = 11880; // 792 pixels
inline constexpr int clientHeight = 7590; // 506 pixels
inline constexpr int sceneWidth = 9000;   // the chart begins here

// Font sizes in pixels at 96 dots an inch: 8.25 pt, 9.75 pt, 12 pt.
enum class FontSize : unsigned char { Small = 11, Medium = 13, Large = 16 };
enum class Align : unsigned char { Left, Centre };
enum class Edge : unsigned char { None, Box };

// The background a label starts with; neutral labels take part in the lesson.
enum class Fill : unsigned char { Neutral, Akkusativ, Dativ, Nominativ };

// The colour a fill paints: the desktop window and the browser page alike.
constexpr Colour fillColour(Fill fill)
{
    switch (fill) {
    case Fill::Akkusativ: return clrAkkusativ;
    case Fill::Dativ: return clrDativ;
    case Fill::Nominativ: return clrNominativ;
    case Fill::Neutral: break;
    }
    return clrNeutral;
}

// The article table's two dimensions: an article stands in the row of its
// case and the column of its gender; a gender heading names its column and
// a case heading its case.
enum class Gender : unsigned char { NotGendered, M, F, N, Pl };
enum class Case : unsigned char { NoCase, Nom, Akk, Dat };

// What a control is. The kind decides the widget: two buttons, the
// butterfly's image, and labels of six sorts.
enum class Kind : unsigned char {
    StartButton, // restarts the flight
    EndButton,   // ends the program
    Message,
    Preposition,
    CaseHeading,
    Article,
    GenderHeading,
    Noun,
    Butterfly,
};

constexpr bool isButton(Kind kind) { return kind == Kind::StartButton || kind == Kind::EndButton; }
constexpr bool isLabel(Kind kind) { return !isButton(kind) && kind != Kind::Butterfly; }

// Marks a caption in the learners' language (Bokmål, the source of every
// translation) for the template of the translations; German captions stay unmarked.
consteval std::string_view norwegian(std::string_view bokmaal) { return bokmaal; }

struct Control {
    std::string_view name;
    Kind kind;
    std::string_view caption;
    int left, top, width, height;
    FontSize font;
    Edge edge;
    Align align;
    Fill fill;
    std::optional<Label> lesson; // the label the lesson writes, if it is one
    Gender gender = Gender::NotGendered;
    Case grammaticalCase = Case::NoCase;
};

// Short names keep each row on one line.
namespace control_rows {
using enum Kind;
using enum FontSize;
using enum Align;
using enum Edge;
using enum Fill;
using enum Label;
using enum Gender;
using enum Case;
inline constexpr std::nullopt_t none = std::nullopt;

// In the order of the window's design: the buttons (in tab order), the
// message, the prepositions, the case headings, the articles (rows
// nominative, accusative, dative; columns M, F, N, PL), the gender
// headings, the nouns under their genders, and the butterfly.
// clang-format off
inline constexpr std::array<Control, 41> controls{{
    {"cmdStart", StartButton, norwegian("Start"), 9000, 0, 1440, 495, Medium, None, Centre, Neutral, none},
    {"cmdAvslutt", EndButton, norwegian("Slutt"), 10440, 0, 1440, 495, Medium, None, Centre, Neutral, none},
    {"lblMelding", Message, "", 9000, 500, 2880, 1070, Large, Box, Left, Neutral, lblMelding},
    {"lblAn", Preposition, "AN", 9000, 1560, 960, 400, Small, None, Left, Neutral, lblAn},
    {"lblAuf", Preposition, "AUF", 9960, 1560, 960, 400, Small, None, Left, Neutral, lblAuf},
    {"lblHinter", Preposition, "HINTER", 10920, 1560, 960, 400, Small, None, Left, Neutral, lblHinter},
    {"lblIn", Preposition, "IN", 9000, 1960, 960, 400, Small, None, Left, Neutral, lblIn},
    {"lblNeben", Preposition, "NEBEN", 9960, 1960, 960, 400, Small, None, Left, Neutral, lblNeben},
    {"lblÜber", Preposition, "ÜBER", 10920, 1960, 960, 400, Small, None, Left, Neutral, lblÜber},
    {"lblUnter", Preposition, "UNTER", 9000, 2360, 960, 400, Small, None, Left, Neutral, lblUnter},
    {"lblVor", Preposition, "VOR", 9960, 2360, 960, 400, Small, None, Left, Neutral, lblVor},
    {"lblZwischen", Preposition, "ZWISCHEN", 10920, 2360, 960, 400, Small, None, Left, Neutral, lblZwischen},
    {"lblAkkusativ", CaseHeading, norwegian("Til stedet ---> AKKUSATIV"), 9000, 2760, 2895, 400, Medium, None, Left, Akkusativ, none, NotGendered, Akk},
    {"lblDativ", CaseHeading, norwegian("På stedet ---> DATIV"), 9000, 3160, 2895, 400, Medium, None, Left, Dativ, none, NotGendered, Dat},
    {"lblMN", Article, "der", 9000, 3600, 720, 400, Small, Box, Left, Nominativ, none, M, Nom},
    {"lblFN", Article, "die", 9720, 3600, 720, 400, Small, Box, Left, Nominativ, none, F, Nom},
    {"lblNN", Article, "das", 10440, 3600, 720, 400, Small, Box, Left, Nominativ, none, N, Nom},
    {"lblPN", Article, "die", 11160, 3600, 720, 400, Small, Box, Left, Nominativ, none, Pl, Nom},
    {"lblMA", Article, "den", 9000, 4000, 720, 400, Small, Box, Left, Akkusativ, none, M, Akk},
    {"lblFA", Article, "die", 9720, 4000, 720, 400, Small, Box, Left, Akkusativ, none, F, Akk},
    {"lblNA", Article, "das", 10440, 4000, 720, 400, Small, Box, Left, Akkusativ, none, N, Akk},
    {"lblPA", Article, "die", 11160, 4000, 720, 400, Small, Box, Left, Akkusativ, none, Pl, Akk},
    {"lblMD", Article, "dem", 9000, 4400, 720, 400, Small, Box, Left, Dativ, none, M, Dat},
    {"lblFD", Article, "der", 9720, 4400, 720, 400, Small, Box, Left, Dativ, none, F, Dat},
    {"lblND", Article, "dem", 10440, 4400, 720, 400, Small, Box, Left, Dativ, none, N, Dat},
    {"lblPD", Article, "den -n", 11160, 4400, 720, 400, Small, Box, Left, Dativ, none, Pl, Dat},
    {"lblM", GenderHeading, "M", 9000, 4800, 720, 400, Large, None, Centre, Neutral, lblM, M},
    {"lblF", GenderHeading, "F", 9720, 4800, 720, 400, Large, None, Centre, Neutral, lblF, F},
    {"lblN", GenderHeading, "N", 10440, 4800, 720, 400, Large, None, Centre, Neutral, lblN, N},
    {"lblPl", GenderHeading, "PL", 11160, 4800, 720, 400, Large, None, Centre, Neutral, lblPl, Pl},
    {"lblBall", Noun, "Ball", 9000, 5240, 720, 400, Small, Box, Left, Neutral, lblBall, M},
    {"lblDecke", Noun, "Decke", 9720, 5240, 720, 400, Small, Box, Left, Neutral, lblDecke, F},
    {"lblBuch", Noun, "Buch", 10440, 5240, 720, 400, Small, Box, Left, Neutral, lblBuch, N},
    {"lblBilder", Noun, "Bilder", 11160, 5240, 720, 400, Small, Box, Left, Neutral, lblBilder, Pl},
    {"lblStuhl", Noun, "Stuhl", 9000, 5640, 720, 400, Small, Box, Left, Neutral, lblStuhl, M},
    {"lblVase", Noun, "Vase", 9720, 5640, 720, 400, Small, Box, Left, Neutral, lblVase, F},
    {"lblFenster", Noun, "Fenster", 10440, 5640, 720, 400, Small, Box, Left, Neutral, lblFenster, N},
    {"lblTisch", Noun, "Tisch", 9000, 6040, 720, 400, Small, Box, Left, Neutral, lblTisch, M},
    {"lblWand", Noun, "Wand", 9720, 6040, 720, 400, Small, Box, Left, Neutral, lblWand, F},
    {"lblZimmer", Noun, "Zimmer", 10440, 6040, 720, 400, Small, Box, Left, Neutral, lblZimmer, N},
    {"imgFly", Butterfly, "", designLeft, designTop, 1215, 975, Small, None, Left, Neutral, none},
}};
// clang-format on
} // namespace control_rows

using control_rows::controls;

// The flight's timer has a name but no place on the window.
inline constexpr std::string_view timerName = "tmrFly";

// ---- Lookups, derived from the table.

// How many rows name each label the lesson writes: one each, or the
// table is wrong and nothing compiles.
constexpr bool eachLabelOnce()
{
    std::array<int, labelCount> seen{};
    for (const Control& control : controls)
        if (control.lesson)
            ++seen[labelIndex(*control.lesson)];
    for (int count : seen)
        if (count != 1)
            return false;
    return true;
}
static_assert(eachLabelOnce(), "every label of the lesson needs exactly one control");

// The row of each label the lesson writes, by its Label.
inline constexpr auto lessonRows = [] {
    std::array<std::size_t, labelCount> rows{};
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].lesson)
            rows[labelIndex(*controls[i].lesson)] = i;
    return rows;
}();

constexpr const Control& controlOf(Label label) { return controls[lessonRows[labelIndex(label)]]; }
constexpr std::string_view labelName(Label label) { return controlOf(label).name; }

constexpr const Control* findControl(std::string_view name)
{
    for (const Control& control : controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

constexpr std::size_t countOf(Kind kind)
{
    std::size_t n = 0;
    for (const Control& control : controls)
        n += control.kind == kind ? 1 : 0;
    return n;
}

// The one control of a kind that has exactly one (the buttons, the message, the butterfly).
constexpr const Control& theControl(Kind kind)
{
    std::size_t at = 0;
    while (at + 1 < controls.size() && controls[at].kind != kind)
        ++at;
    return controls[at];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                if (controls[i].name == controls[j].name)
                    return false;
        return true;
    }(),
    "every control has a name of its own");
static_assert(countOf(Kind::StartButton) == 1 && countOf(Kind::EndButton) == 1 && countOf(Kind::Message) == 1
              && countOf(Kind::Butterfly) == 1);

// ---- Twips to pixels.

// A pixel edge from a twip edge. Many edges fall between pixels (3160 twips
// is 210.67 px); rounding each edge, not each size, lets neighbours meet
// without gaps or overlaps. Far-off positions are held to a range that no
// pixel arithmetic can overflow.
constexpr int pixelEdge(double twips)
{
    constexpr double limit = 1.0e6;
    const double pixels = twips / twipsPerPixel;
    if (!(pixels > -limit)) // also catches a value that is not a number
        return static_cast<int>(-limit);
    if (pixels > limit)
        return static_cast<int>(limit);
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

struct PixelRect {
    int left, top, right, bottom; // right and bottom exclusive
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
};

constexpr PixelRect pixelRect(int left, int top, int width, int height)
{
    return {pixelEdge(left), pixelEdge(top), pixelEdge(left + width), pixelEdge(top + height)};
}

constexpr PixelRect pixelRect(const Control& control)
{
    return pixelRect(control.left, control.top, control.width, control.height);
}

} // namespace sommerfugl::layout
