// SPDX-License-Identifier: GPL-3.0-or-later
// The words in the learner's own written standard. The sources write every
// word in Bokmål; the catalogues in po/ (made into catalogues.h by the build)
// give each word in every standard, Nynorsk among them. Both editions take a
// word from words.h or the table of controls and ask for it here, in the
// standard the learner reads.
#pragma once

#include "catalogues.h"

#include <cstddef>
#include <string_view>

namespace sommerfugl::words {

// A catalogue of translations::catalogues; the first is Bokmål.
struct Language {
    std::size_t index = 0;
    friend constexpr bool operator==(Language, Language) = default;
};

inline constexpr Language bokmaal{};
static_assert(translations::catalogues[0].code == "nb", "Bokmål, the sources' own language, comes first");

constexpr std::string_view languageCode(Language language)
{
    return translations::catalogues[language.index < translations::catalogues.size() ? language.index : 0].code;
}

// A word in a standard; a word the catalogue lacks (a German one, or one not
// yet translated) stays as the sources write it.
constexpr std::string_view translated(std::string_view source, Language language)
{
    if (language.index >= translations::catalogues.size())
        return source;
    const translations::Catalogue& catalogue = translations::catalogues[language.index];
    for (std::size_t i = 0; i < catalogue.count; ++i)
        if (catalogue.messages[i].source == source)
            return catalogue.messages[i].text;
    return source;
}

// The catalogue a language tag or a locale names: "nn", "nn-NO", "nn_NO.UTF-8"
// and "nn_NO@euro" all name Nynorsk; "no", the macrolanguage, is read as Bokmål.
// Nothing when no catalogue has the language.
constexpr bool findLanguage(std::string_view tag, Language& found)
{
    const std::size_t end = tag.find_first_of("-_.@");
    std::string_view code = tag.substr(0, end);
    if (code == "no")
        code = "nb";
    for (std::size_t i = 0; i < translations::catalogues.size(); ++i)
        if (!code.empty() && translations::catalogues[i].code == code) {
            found = Language{i};
            return true;
        }
    return false;
}

// The standard of the desktop, from the environment as gettext reads it:
// the first language of LANGUAGE's list that has a catalogue, otherwise the
// locale's language (LC_ALL, else LC_MESSAGES, else LANG); Bokmål where
// none of them names a standard the program has.
constexpr Language localeLanguage(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                                  std::string_view lang)
{
    Language found;
    while (!language.empty()) {
        const std::size_t colon = language.find(':');
        if (findLanguage(language.substr(0, colon), found))
            return found;
        language = colon == std::string_view::npos ? std::string_view{} : language.substr(colon + 1);
    }
    const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (findLanguage(locale, found))
        return found;
    return bokmaal;
}

} // namespace sommerfugl::words
