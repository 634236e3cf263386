// Writes the room and the butterfly frames as .bmp files into a folder.
#include "drawings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    // Exactly one argument, the folder, is taken; any other count prints usage and exits with
    // status 2, apart from status 1 for a failed write.
    if (argc != 2) {
        std::cerr << "usage: sommerfugl-draw-pictures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const auto& file : sommerfugl::pictures::pictureFiles) {
        const auto bytes = file.draw().toBmp();
        // Binary mode keeps the bitmap bytes unchanged, and the folder must already exist.
        std::ofstream out(folder / file.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // This catches a failed open as well as a failed write, and stops at the first such file.
        if (!out) {
            std::cerr << "sommerfugl-draw-pictures: cannot write " << (folder / file.name) << "\n";
            return 1;
        }
    }
    return 0;
}
