// Where every control of the window stands, in twips, and how it looks.
#pragma once

#include "form_surface.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace sommerfugl::layout {

inline constexpr int twipsPerPixel = 15;
inline constexpr int clientWidth = 11880;  // 792 pixels
inline constexpr int clientHeight = 7590;  // 506 pixels
inline constexpr int sceneWidth = 9000;    // the chart begins here

// Font sizes in pixels at 96 dots an inch: 8.25 pt, 9.75 pt, 12 pt.
enum class FontSize : unsigned char { Small = 11, Medium = 13, Large = 16 };
enum class Align : unsigned char { Left, Centre };

// Background of a chart label: neutral labels take part in the lesson.
enum class Fill : unsigned char { Neutral, Akkusativ, Dativ, Nominativ };

struct LabelPlace {
    std::string_view name;
    std::string_view caption;
    int left, top, width, height;
    FontSize font;
    bool border;
    Align align;
    Fill fill;
};

using enum FontSize;
using enum Align;
using enum Fill;

inline constexpr LabelPlace message{"lblMelding", "", 9000, 500, 2880, 1070, Large, true, Left, Neutral};

inline constexpr std::array<LabelPlace, 9> prepositions{{
    {"lblAn", "AN", 9000, 1560, 960, 400, Small, false, Left, Neutral},
    {"lblAuf", "AUF", 9960, 1560, 960, 400, Small, false, Left, Neutral},
    {"lblHinter", "HINTER", 10920, 1560, 960, 400, Small, false, Left, Neutral},
    {"lblIn", "IN", 9000, 1960, 960, 400, Small, false, Left, Neutral},
    {"lblNeben", "NEBEN", 9960, 1960, 960, 400, Small, false, Left, Neutral},
    {"lblÜber", "ÜBER", 10920, 1960, 960, 400, Small, false, Left, Neutral},
    {"lblUnter", "UNTER", 9000, 2360, 960, 400, Small, false, Left, Neutral},
    {"lblVor", "VOR", 9960, 2360, 960, 400, Small, false, Left, Neutral},
    {"lblZwischen", "ZWISCHEN", 10920, 2360, 960, 400, Small, false, Left, Neutral},
}};

inline constexpr std::array<LabelPlace, 2> caseHeadings{{
    {"lblAkkusativ", "Til stedet ---> AKKUSATIV", 9000, 2760, 2895, 400, Medium, false, Left, Akkusativ},
    {"lblDativ", "På stedet ---> DATIV", 9000, 3160, 2895, 400, Medium, false, Left, Dativ},
}};

inline constexpr std::array<LabelPlace, 12> articles{{
    {"lblMN", "der", 9000, 3600, 720, 400, Small, true, Left, Nominativ},
    {"lblFN", "die", 9720, 3600, 720, 400, Small, true, Left, Nominativ},
    {"lblNN", "das", 10440, 3600, 720, 400, Small, true, Left, Nominativ},
    {"lblPN", "die", 11160, 3600, 720, 400, Small, true, Left, Nominativ},
    {"lblMA", "den", 9000, 4000, 720, 400, Small, true, Left, Akkusativ},
    {"lblFA", "die", 9720, 4000, 720, 400, Small, true, Left, Akkusativ},
    {"lblNA", "das", 10440, 4000, 720, 400, Small, true, Left, Akkusativ},
    {"lblPA", "die", 11160, 4000, 720, 400, Small, true, Left, Akkusativ},
    {"lblMD", "dem", 9000, 4400, 720, 400, Small, true, Left, Dativ},
    {"lblFD", "der", 9720, 4400, 720, 400, Small, true, Left, Dativ},
    {"lblND", "dem", 10440, 4400, 720, 400, Small, true, Left, Dativ},
    {"lblPD", "den -n", 11160, 4400, 720, 400, Small, true, Left, Dativ},
}};

inline constexpr std::array<LabelPlace, 4> genders{{
    {"lblM", "M", 9000, 4800, 720, 400, Large, false, Centre, Neutral},
    {"lblF", "F", 9720, 4800, 720, 400, Large, false, Centre, Neutral},
    {"lblN", "N", 10440, 4800, 720, 400, Large, false, Centre, Neutral},
    {"lblPl", "PL", 11160, 4800, 720, 400, Large, false, Centre, Neutral},
}};

inline constexpr std::array<LabelPlace, 10> nouns{{
    {"lblBall", "Ball", 9000, 5240, 720, 400, Small, true, Left, Neutral},
    {"lblDecke", "Decke", 9720, 5240, 720, 400, Small, true, Left, Neutral},
    {"lblBuch", "Buch", 10440, 5240, 720, 400, Small, true, Left, Neutral},
    {"lblBilder", "Bilder", 11160, 5240, 720, 400, Small, true, Left, Neutral},
    {"lblStuhl", "Stuhl", 9000, 5640, 720, 400, Small, true, Left, Neutral},
    {"lblVase", "Vase", 9720, 5640, 720, 400, Small, true, Left, Neutral},
    {"lblFenster", "Fenster", 10440, 5640, 720, 400, Small, true, Left, Neutral},
    {"lblTisch", "Tisch", 9000, 6040, 720, 400, Small, true, Left, Neutral},
    {"lblWand", "Wand", 9720, 6040, 720, 400, Small, true, Left, Neutral},
    {"lblZimmer", "Zimmer", 10440, 6040, 720, 400, Small, true, Left, Neutral},
}};

struct ButtonPlace {
    std::string_view name;
    std::string_view caption;
    int left, top, width, height;
};

// In tab order.
inline constexpr std::array<ButtonPlace, 2> buttons{{
    {"cmdStart", "Start", 9000, 0, 1440, 495},
    {"cmdAvslutt", "Slutt", 10440, 0, 1440, 495},
}};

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

} // namespace sommerfugl::layout
