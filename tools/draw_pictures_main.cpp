// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the room and the butterfly frames (.bmp) and the application
// icons (.png) into a folder.
#include "drawings.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: sommerfugl-draw-pictures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>> files;
    for (const auto& picture : sommerfugl::pictures::pictureFiles)
        files.emplace_back(picture.name, picture.draw().toBmp());
    for (const auto& icon : sommerfugl::pictures::iconFiles)
        files.emplace_back(icon.name, icon.draw().toPng());
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = folder / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "sommerfugl-draw-pictures: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
