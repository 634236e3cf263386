// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of each of the twelve articles, written once in
// article_names.txt for every suite that listens (these, the bus test and the
// browser tests), in the order of the table of controls.
#pragma once

#include "controls.h"

#include <fstream>
#include <string>
#include <vector>

namespace sommerfugl::testing {

// The words of article_names.txt, one article a line.
inline std::vector<std::string> spokenArticleNames()
{
    std::ifstream file(SOMMERFUGL_ARTICLE_NAMES);
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);)
        names.push_back(line);
    return names;
}

// The table's article rows, in its order.
inline std::vector<const layout::Control*> articleControls()
{
    std::vector<const layout::Control*> articles;
    for (const layout::Control& control : layout::controls)
        if (control.kind == layout::Kind::Article)
            articles.push_back(&control);
    return articles;
}

} // namespace sommerfugl::testing
