// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_files.h"

namespace sommerfugl::testing::files {

const char* const lessonFacts = SOMMERFUGL_LESSON_FACTS;
const char* const languageCases = SOMMERFUGL_LANGUAGE_CASES;
const char* const assets = SOMMERFUGL_ASSETS_DIR;
const char* const pictures = SOMMERFUGL_TEST_PICTURES;
const char* const program = SOMMERFUGL_EXE;

} // namespace sommerfugl::testing::files
