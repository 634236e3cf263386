// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawings.h"

#include <cmath>
#include <vector>

namespace sommerfugl::pictures {

namespace {

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};
constexpr Rgb frameRed{255, 102, 51};
constexpr Rgb lampYellow{255, 255, 0};
constexpr Rgb brown{204, 153, 51};
constexpr Rgb bookRed{255, 0, 0};
constexpr Rgb ballOrange{255, 153, 51};
constexpr Rgb vaseViolet{153, 153, 255};
constexpr Rgb blossomMagenta{255, 0, 255};
constexpr Rgb stemGreen{144, 238, 144};
constexpr Rgb wingRed{255, 0, 0};
constexpr Rgb wingViolet{204, 102, 255};
constexpr Rgb bodyOlive{102, 102, 51};

// Where everything in the room stands, in pixels, both ends included.
struct Box {
    int x0, y0, x1, y1;
};
// clang-format off
enum Object : std::size_t {
    ceiling, rightWall, leftWallUpper, leftWallLower, upperBar, lowerBar, casementEndBar,
    leftPicture, rightPicture, lampCord, lampShade,
    tableTop, tableLegLeft, tableLegRight, book, ball, vase, flowers,
    chair, chairBar, chairSeat, chairFrontLeg, chairBackLeg,
    objectCount
};
// clang-format on
// clang-format off
constexpr std::array<Box, objectCount> room{{
    {105, 0, 599, 6},     // ceiling
    {594, 0, 599, 511},   // right wall
    {105, 0, 111, 143},   // left wall above the opening
    {105, 322, 111, 511}, // left wall below the opening
    {98, 137, 116, 143},  // cross-bar over the opening
    {94, 322, 121, 328},  // cross-bar under the opening
    {0, 268, 16, 282},    // end bar of the open casement
    {155, 38, 311, 139},  // landscape picture
    {410, 38, 566, 139},  // scribble picture
    {358, 7, 358, 130},   // lamp cord
    {327, 131, 391, 168}, // lamp shade
    {180, 430, 475, 436}, // table top
    {205, 437, 217, 511}, // table leg, left
    {438, 437, 450, 511}, // table leg, right
    {223, 406, 308, 430}, // book
    {239, 356, 295, 405}, // ball
    {318, 352, 339, 427}, // vase
    {290, 274, 382, 348}, // flowers
    {457, 350, 578, 511}, // chair, all of it
    {527, 447, 574, 454}, // chair: thin bar, back rail into the post
    {457, 479, 569, 491}, // chair: seat
    {469, 492, 475, 511}, // chair: front leg
    {539, 492, 545, 511}, // chair: back leg
}};
// clang-format on
// The open casement hangs from the upper cross-bar down to the left.
constexpr Point casementHinge{105.5, 150.5};
constexpr Point casementEnd{8.5, 272.5};

void fill(Canvas& c, const Box& b, Rgb colour) { c.fillRect(b.x0, b.y0, b.x1, b.y1, colour); }

void drawLandscape(Canvas& c, const Box& b)
{
    fill(c, b, frameRed);
    const Box inside{b.x0 + 6, b.y0 + 6, b.x1 - 6, b.y1 - 6};
    c.clipTo(inside.x0, inside.y0, inside.x1, inside.y1);
    fill(c, inside, Rgb{214, 236, 255}); // pale sky
    const double x0 = inside.x0, y1 = inside.y1;
    const double w = inside.x1 - inside.x0 + 1;
    // Mountains with white tops.
    const Rgb rock{128, 128, 150};
    c.fillPolygon({{x0, y1 - 22}, {x0 + w * 0.28, y1 - 70}, {x0 + w * 0.55, y1 - 22}}, rock);
    c.fillPolygon({{x0 + w * 0.35, y1 - 22}, {x0 + w * 0.66, y1 - 80}, {x0 + w, y1 - 30}, {x0 + w, y1 - 22}}, rock);
    c.fillPolygon({{x0 + w * 0.28 - 11, y1 - 56},
                   {x0 + w * 0.28, y1 - 70},
                   {x0 + w * 0.28 + 11, y1 - 56},
                   {x0 + w * 0.28 + 4, y1 - 59},
                   {x0 + w * 0.28 - 3, y1 - 55}},
                  white);
    c.fillPolygon({{x0 + w * 0.66 - 12, y1 - 64},
                   {x0 + w * 0.66, y1 - 80},
                   {x0 + w * 0.66 + 14, y1 - 63},
                   {x0 + w * 0.66 + 5, y1 - 66},
                   {x0 + w * 0.66 - 4, y1 - 62}},
                  white);
    // Green hills in front, cyan water below.
    c.fillEllipse(inside.x0 - 30, inside.y1 - 34, inside.x0 + 80, inside.y1 + 10, Rgb{51, 170, 51});
    c.fillEllipse(inside.x0 + 50, inside.y1 - 28, inside.x1 + 30, inside.y1 + 14, Rgb{102, 204, 51});
    c.fillRect(inside.x0, inside.y1 - 10, inside.x1, inside.y1, Rgb{0, 255, 255});
    c.fillRect(inside.x0 + 20, inside.y1 - 6, inside.x0 + 44, inside.y1 - 6, white);
    c.fillRect(inside.x0 + 90, inside.y1 - 3, inside.x0 + 120, inside.y1 - 3, white);
    c.clearClip();
}

void drawScribbles(Canvas& c, const Box& b)
{
    fill(c, b, frameRed);
    const Box inside{b.x0 + 6, b.y0 + 6, b.x1 - 6, b.y1 - 6};
    fill(c, inside, white);
    const double x = inside.x0, y = inside.y0;
    c.line({x + 10, y + 60}, {x + 30, y + 12}, 3, Rgb{0, 102, 255});
    c.line({x + 30, y + 12}, {x + 48, y + 70}, 3, Rgb{0, 102, 255});
    c.line({x + 48, y + 70}, {x + 66, y + 20}, 3, Rgb{0, 102, 255});
    c.fillEllipse(static_cast<int>(x) + 70, static_cast<int>(y) + 8, static_cast<int>(x) + 110,
                  static_cast<int>(y) + 44, Rgb{255, 204, 0});
    c.fillEllipse(static_cast<int>(x) + 78, static_cast<int>(y) + 16, static_cast<int>(x) + 102,
                  static_cast<int>(y) + 36, white);
    c.line({x + 14, y + 80}, {x + 130, y + 56}, 3, Rgb{0, 170, 0});
    c.line({x + 96, y + 82}, {x + 136, y + 12}, 3, Rgb{204, 0, 204});
    c.line({x + 56, y + 40}, {x + 120, y + 78}, 2, Rgb{255, 51, 51});
    c.fillRect(inside.x0 + 112, inside.y0 + 50, inside.x0 + 128, inside.y0 + 66, Rgb{51, 51, 204});
}

void drawLamp(Canvas& c)
{
    fill(c, room[lampCord], black);
    const Box& s = room[lampShade];
    c.fillEllipse(s.x0, s.y0, s.x1, s.y1, black);
    c.fillEllipse(s.x0 + 2, s.y0 + 2, s.x1 - 2, s.y1 - 2, lampYellow);
    c.fillEllipse(s.x0 + 14, s.y0 + 8, s.x0 + 26, s.y0 + 14, Rgb{255, 255, 204}); // a glint
}

void drawTableAndThings(Canvas& c)
{
    fill(c, room[tableTop], brown);
    fill(c, room[tableLegLeft], brown);
    fill(c, room[tableLegRight], brown);

    const Box& k = room[book];
    c.fillRect(k.x0, k.y0, k.x1, k.y1 - 1, bookRed);
    c.fillRect(k.x0 + 3, k.y0 + 10, k.x1, k.y0 + 11, white); // the edge of the pages
    c.fillRect(k.x0 + 3, k.y0 + 15, k.x1, k.y0 + 15, white);

    const Box& b = room[ball];
    c.fillEllipse(b.x0, b.y0, b.x1, b.y1, ballOrange);
    c.line({b.x0 + 6.0, b.y0 + 30.0}, {b.x1 - 6.0, b.y0 + 18.0}, 3, white);
    c.fillEllipse(b.x0 + 12, b.y0 + 8, b.x0 + 20, b.y0 + 14, Rgb{255, 221, 170});

    const Box& s = room[flowers];
    const Box& v = room[vase];
    const Point vaseMouth{(v.x0 + v.x1 + 1) / 2.0, static_cast<double>(v.y0)};
    const std::vector<Box> blossoms{
        {s.x0, s.y0 + 14, s.x0 + 18, s.y0 + 32},      {s.x0 + 24, s.y0, s.x0 + 42, s.y0 + 18},
        {s.x0 + 52, s.y0 + 6, s.x0 + 70, s.y0 + 24},  {s.x1 - 18, s.y0 + 26, s.x1, s.y0 + 44},
        {s.x0 + 14, s.y0 + 44, s.x0 + 30, s.y0 + 60}, {s.x0 + 58, s.y0 + 48, s.x0 + 74, s.y0 + 64},
    };
    for (const Box& f : blossoms)
        c.line(vaseMouth, {(f.x0 + f.x1 + 1) / 2.0, (f.y0 + f.y1 + 1) / 2.0}, 3, stemGreen);
    c.fillPolygon({{vaseMouth.x, s.y1 - 8.0}, {vaseMouth.x - 14, s.y1 - 20.0}, {vaseMouth.x - 6, s.y1 - 4.0}},
                  stemGreen); // a leaf
    c.fillPolygon({{vaseMouth.x, s.y1 - 6.0}, {vaseMouth.x + 16, s.y1 - 16.0}, {vaseMouth.x + 6, s.y1 - 2.0}},
                  stemGreen);
    for (const Box& f : blossoms) {
        c.fillEllipse(f.x0, f.y0, f.x1, f.y1, blossomMagenta);
        c.fillEllipse(f.x0 + 6, f.y0 + 6, f.x1 - 6, f.y1 - 6, Rgb{255, 255, 0});
    }

    // The vase: a narrow neck on a round body.
    c.fillRect(v.x0 + 6, v.y0, v.x1 - 6, v.y0 + 14, vaseViolet);
    c.fillRect(v.x0 + 3, v.y0, v.x1 - 3, v.y0 + 3, vaseViolet);
    c.fillEllipse(v.x0, v.y0 + 12, v.x1, v.y1, vaseViolet);
    c.fillRect(v.x0 + 4, v.y1 - 6, v.x1 - 4, v.y1, vaseViolet);
    c.fillRect(v.x0 + 5, v.y0 + 30, v.x0 + 6, v.y0 + 52, Rgb{204, 204, 255}); // shine
}

void drawChair(Canvas& c)
{
    const Box& all = room[chair];
    const Box& seat = room[chairSeat];
    // The back post leans a little: x 571-578 at the top, x 563-569 at the seat.
    c.fillPolygon({{571, static_cast<double>(all.y0)},
                   {579, static_cast<double>(all.y0)},
                   {570, static_cast<double>(seat.y0)},
                   {563, static_cast<double>(seat.y0)}},
                  brown);
    fill(c, room[chairBar], brown);
    fill(c, seat, brown);
    fill(c, room[chairFrontLeg], brown);
    fill(c, room[chairBackLeg], brown);
}

// A butterfly drawn along its body, from tail to head: "along" runs
// towards the head, "across" to one side of it.
struct BodyFrame {
    Point tail, head;
    Point at(double along, double across) const
    {
        const double dx = head.x - tail.x, dy = head.y - tail.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / length, uy = dy / length;
        return {tail.x + along * ux - across * uy, tail.y + along * uy + across * ux};
    }
};

// A rounded wing: an ellipse in the body's frame, turned by the given angle.
std::vector<Point> wing(const BodyFrame& f, double along, double across, double long_, double short_, double degrees)
{
    const double turn = degrees * 3.14159265358979323846 / 180.0;
    std::vector<Point> outline;
    for (int i = 0; i < 32; ++i) {
        const double t = 2 * 3.14159265358979323846 * i / 32;
        const double a = long_ * std::cos(t), b = short_ * std::sin(t);
        outline.push_back(
            f.at(along + a * std::cos(turn) - b * std::sin(turn), across + a * std::sin(turn) + b * std::cos(turn)));
    }
    return outline;
}

void dot(Canvas& c, Point p, int radius, Rgb colour)
{
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    c.fillEllipse(x - radius, y - radius, x + radius, y + radius, colour);
}

// Body, head and two black-tipped antennae pointing up and forwards.
void drawBody(Canvas& c, const BodyFrame& f, double length, double forward)
{
    c.line(f.at(1, 0), f.at(length - 6, 0), 5, bodyOlive);
    c.line(f.at(length - 8, 0), f.at(length - 5, 0), 6, bodyOlive);
    const Point head = f.at(length - 2, 0);
    dot(c, head, 3, bodyOlive);
    for (const Point tip : {Point{head.x + forward * 6, head.y - 12}, Point{head.x + forward * 12, head.y - 7}}) {
        c.line(head, tip, 1.3, black);
        dot(c, tip, 1, black);
    }
}

void drawSpread(Canvas& c, bool facingRight)
{
    // The right-facing butterfly's body runs from lower left to the head at
    // upper right; the left-facing one is drawn on its own along the other
    // diagonal, with rings on its wings instead of dots.
    const double forward = facingRight ? 1.0 : -1.0;
    const BodyFrame f = facingRight ? BodyFrame{{14.5, 50.5}, {40.5, 18.5}} : BodyFrame{{44.5, 50.5}, {18.5, 18.5}};
    const double length = 38.0;
    const Rgb darkRed{170, 0, 0};
    for (double side : {-1.0, 1.0}) {
        const auto fore = wing(f, 25, side * 15, 17, 10, side * 62);
        const auto hind = wing(f, 9, side * 11, 11, 8, side * 115);
        for (const auto* w : {&hind, &fore}) {
            c.fillPolygon(*w, wingRed);
            c.strokePolygon(*w, 1.2, darkRed);
        }
        if (facingRight) {
            dot(c, f.at(27, side * 19), 2, Rgb{255, 204, 0});
            dot(c, f.at(6, side * 13), 1, Rgb{255, 204, 0});
        } else {
            dot(c, f.at(27, side * 19), 3, white);
            dot(c, f.at(27, side * 19), 1, wingRed);
            dot(c, f.at(6, side * 13), 1, white);
        }
    }
    drawBody(c, f, length, forward);
}

void drawFolded(Canvas& c)
{
    // Seen from the side, facing right: both wings raised together over a
    // level body, legs down to the bottom edge so that it stands.
    const BodyFrame f{{8.5, 37.5}, {46.5, 34.5}};
    const double length = 38.0;
    const auto hind = wing(f, 12, -12, 13, 8, -115);
    const auto fore = wing(f, 22, -17, 19, 10, -78);
    for (const auto* w : {&hind, &fore}) {
        c.fillPolygon(*w, wingViolet);
        c.strokePolygon(*w, 1.6, wingRed);
    }
    c.line(f.at(20, -4), f.at(25, -30), 1.0, Rgb{153, 51, 204});
    c.line(f.at(18, -4), f.at(13, -26), 1.0, Rgb{153, 51, 204});
    dot(c, f.at(24, -24), 2, white);
    for (double along : {14.0, 21.0, 28.0})
        c.line(f.at(along, 2), {f.at(along, 2).x - 3, 44.5}, 1.2, black);
    drawBody(c, f, length, 1.0);
}

} // namespace

Canvas sceneGround() { return Canvas(600, 512, white); }

void drawScenePart(Canvas& c, int part)
{
    switch (part) {
    case 0: drawLandscape(c, room[leftPicture]); break;
    case 1: drawScribbles(c, room[rightPicture]); break;
    case 2: drawLamp(c); break;
    case 3: drawTableAndThings(c); break;
    case 4: drawChair(c); break;
    case 5: {
        for (Object wall : {ceiling, rightWall, leftWallUpper, leftWallLower, upperBar, lowerBar})
            fill(c, room[wall], black);
        c.line(casementHinge, casementEnd, 6, black);
        const Box& e = room[casementEndBar];
        c.line({e.x0 + 2.5, e.y0 + 2.5}, {e.x1 - 1.5, e.y1 - 1.5}, 5, black);
        break;
    }
    default: break;
    }
}

Canvas drawScene()
{
    Canvas c = sceneGround();
    for (int part = 0; part < scenePartCount; ++part)
        drawScenePart(c, part);
    return c;
}

Canvas drawFrame(int number)
{
    const bool spread = number == 1 || number == 4;
    Canvas c(60, spread ? 59 : 45, white);
    switch (number) {
    case 1: drawSpread(c, true); break;
    case 2: drawFolded(c); break;
    case 3: {
        // The exact mirror image of the right-facing folded frame.
        const Canvas right = drawFrame(2);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                c.set(x, y, right.pixel(c.width() - 1 - x, y));
        break;
    }
    default: drawSpread(c, false); break;
    }
    return c;
}

Canvas drawIcon(int size)
{
    // The frame is 60 x 59 pixels; leave a small margin all round.
    const double scale = size / 64.0;
    Canvas c(size, size, white, scale, {2.0 * scale, 2.5 * scale});
    drawSpread(c, true);
    return c;
}

const std::array<PictureFile, 2> iconFiles{{
    {"icon-48.png", [] { return drawIcon(48); }},
    {"icon-256.png", [] { return drawIcon(256); }},
}};

const std::array<PictureFile, 5> pictureFiles{{
    {"scene.bmp", [] { return drawScene(); }},
    {"fly1.bmp", [] { return drawFrame(1); }},
    {"fly2.bmp", [] { return drawFrame(2); }},
    {"fly3.bmp", [] { return drawFrame(3); }},
    {"fly4.bmp", [] { return drawFrame(4); }},
}};

} // namespace sommerfugl::pictures
