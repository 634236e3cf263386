// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the page's shell (its language, title, description, heading
// and what it says where no script runs), printed as JSON for the assembly of the page, so
// that they come from the same place as every other word of the program.
// With them, every catalogue (each Bokmål word with its translation), which
// the page carries so that it can show either standard and switch between them.
#include "json_fields.h"
#include "spoken_sentences.h"
#include "translation.h"
#include "words.h"

#include <cstdio>
#include <string>

int main()
{
    using namespace sommerfugl;
    std::string catalogues = "{";
    for (const translations::Catalogue& catalogue : translations::catalogues) {
        web::JsonFields messages;
        for (std::size_t i = 0; i < catalogue.count; ++i)
            messages.text(catalogue.messages[i].source, catalogue.messages[i].text);
        if (catalogues.size() > 1)
            catalogues += ',';
        catalogues += '"';
        catalogues += catalogue.code; // a language code: letters, digits, _ and @ only
        catalogues += "\":";
        catalogues += messages.json();
    }
    catalogues += '}';
    const std::string json = web::JsonFields()
                                 .text("caption", words::caption)
                                 .text("description", words::pageDescription)
                                 .text("needsScript", words::needsScript)
                                 .text("learnersLanguage", spoken::learnersLanguage)
                                 .text("catalogues", catalogues)
                                 .json();
    std::puts(json.c_str());
}
