// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the page's shell (its language, title, description, heading
// and what it says where no script runs) and of its package for a learning
// platform (its description), printed as JSON for the assembly of the page, so
// that they come from the same place as every other word of the program.
// With them, every catalogue (each Bokmål word with its translation), which
// the page carries so that it can show either standard and switch between them.
// And the window's sizes that the page's style uses beyond each control's own
// place (which the program sends at start-up), in the window's pixels: the
// style's custom properties, set where the page is put together.
#include "controls.h"
#include "json_fields.h"
#include "page_controls.h"
#include "spoken_sentences.h"
#include "translation.h"
#include "words.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace sommerfugl;

// Under the whole window, the list of the sentences hangs from the row of
// the buttons that go from sentence to sentence: from the left edge of that
// row, which is the first page button of the row under the message, to the
// window's right edge.
constexpr int sentenceRowLeft()
{
    int left = layout::clientWidth;
    for (const layout::PageControl& row : layout::pageControls)
        if (row.line == 1)
            left = std::min(left, row.whole.left);
    return layout::pixelEdge(left);
}

std::string styleSizes()
{
    const layout::PixelRect message = layout::pixelRect(layout::theControl(layout::Kind::Message));
    const layout::PixelRect button = layout::pixelRect(layout::theControl(layout::Kind::StartButton));
    return web::JsonFields()
        .number("message-bottom", message.bottom)
        .number("button-height", button.height())
        .number("sentence-row-left", sentenceRowLeft())
        .number("small-font", static_cast<long>(layout::FontSize::Small))
        .json();
}

} // namespace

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
                                 .text("platformDescription", words::platformDescription)
                                 .text("needsScript", words::needsScript)
                                 .text("learnersLanguage", spoken::learnersLanguage)
                                 .text("catalogues", catalogues)
                                 .text("styleSizes", styleSizes())
                                 .json();
    std::puts(json.c_str());
}
