// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the page's shell (its language, title, description, heading
// and what it says where no script runs), printed as JSON for the assembly of the page, so
// that they come from the same place as every other word of the program.
#include "json_fields.h"
#include "spoken_sentences.h"
#include "words.h"

#include <cstdio>

int main()
{
    using namespace sommerfugl;
    const std::string json = web::JsonFields()
                                 .text("caption", words::caption)
                                 .text("description", words::pageDescription)
                                 .text("needsScript", words::needsScript)
                                 .text("learnersLanguage", spoken::learnersLanguage)
                                 .json();
    std::puts(json.c_str());
}
