// SPDX-License-Identifier: GPL-3.0-or-later
// The room and the four butterfly frames.
#pragma once

#include "canvas.h"

#include <string_view>

namespace sommerfugl::pictures {

Canvas drawScene();
// The room a part at a time, for a front end that must not hold its thread
// for long: its white ground, then parts 0 to scenePartCount - 1 in order.
inline constexpr int scenePartCount = 6;
Canvas sceneGround();
void drawScenePart(Canvas& c, int part);
// 1: spread, facing right; 2: folded, right; 3: folded, left; 4: spread, left.
Canvas drawFrame(int number);

// The application icon: the spread right-facing butterfly, drawn afresh at
// the given size on a transparent ground.
Canvas drawIcon(int size);

// The file name of each picture, and its picture.
struct PictureFile {
    std::string_view name;
    Canvas (*draw)();
};
extern const std::array<PictureFile, 5> pictureFiles;

// The icon files, written as PNG.
extern const std::array<PictureFile, 2> iconFiles;

} // namespace sommerfugl::pictures
