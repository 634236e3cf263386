// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tests find their own files and the program, as this copy of the
// tree and its build have them. The paths are compiled into one small file
// (tests/test_files.cpp) alone: every other test then compiles to the same
// object wherever the tree stands, and the compiler cache finds what a copy
// of the tree elsewhere (another clone, a new build directory) compiled.
#pragma once

namespace sommerfugl::testing::files {

extern const char* const lessonFacts;   // tests/lesson.json, what the tests expect of the lesson
extern const char* const languageCases; // tests/languages.json, the rule's table of language lists
extern const char* const assets;        // assets/, the committed pictures
extern const char* const pictures;      // tests/pictures/, the window as it was before its row of buttons
extern const char* const program;       // the program as built

} // namespace sommerfugl::testing::files
