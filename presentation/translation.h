// SPDX-License-Identifier: GPL-3.0-or-later
// The words in the learner's own written standard. The sources write every
// word in Bokmål; the catalogues in po/ (made into catalogues.h by the build)
// give each word in every standard, Nynorsk among them. Both editions take a
// word from words.h or the table of controls and ask for it here, in the
// standard the learner reads.
#pragma once

#include "catalogues.h"

#include <array>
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

// The catalogues' codes alone, in their order: a program that only chooses
// a standard (the page) carries these, and not the catalogues' words.
inline constexpr auto catalogueCodes = [] {
    std::array<std::string_view, translations::catalogues.size()> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = translations::catalogues[i].code;
    return codes;
}();

constexpr std::string_view languageCode(Language language)
{
    return catalogueCodes[language.index < catalogueCodes.size() ? language.index : 0];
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

// A few words in every standard, picked out of the catalogues when the
// program is built, so that a program that needs only these carries only
// these rather than every catalogue (the page, whose script has its own).
template <std::size_t N> struct Phrasebook {
    std::array<std::string_view, N> sources;
    std::array<std::array<std::string_view, N>, translations::catalogues.size()> texts;

    // As translated() gives it, for a word of the book.
    constexpr std::string_view operator()(std::string_view source, Language language) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (sources[i] == source)
                return language.index < texts.size() ? texts[language.index][i] : source;
        return source;
    }
};

template <std::size_t N> constexpr Phrasebook<N> phrasebook(const std::array<std::string_view, N>& sources)
{
    Phrasebook<N> book{sources, {}};
    for (std::size_t c = 0; c < translations::catalogues.size(); ++c)
        for (std::size_t i = 0; i < N; ++i)
            book.texts[c][i] = translated(sources[i], Language{c});
    return book;
}

// A language tag or a locale's language code, compared with a catalogue's
// code without regard to case ("NN_no.UTF-8" names Nynorsk).
constexpr std::string_view languageCodeOf(std::string_view tag)
{
    std::size_t length = 0;
    while (length < tag.size() && tag[length] != '-' && tag[length] != '_' && tag[length] != '.' && tag[length] != '@')
        ++length;
    return {tag.data(), length};
}

constexpr bool sameCode(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The catalogue a language tag or a locale names: "nn", "nn-NO", "nn_NO.UTF-8"
// and "nn_NO@euro" all name Nynorsk; "no", the macrolanguage, is read as Bokmål.
// Nothing when no catalogue has the language.
constexpr bool findLanguage(std::string_view tag, Language& found)
{
    std::string_view code = languageCodeOf(tag);
    if (sameCode(code, "no"))
        code = "nb";
    for (std::size_t i = 0; i < catalogueCodes.size(); ++i)
        if (!code.empty() && sameCode(catalogueCodes[i], code)) {
            found = Language{i};
            return true;
        }
    return false;
}

// The standard a list of language tags asks for, most wanted first, the
// tags separated by `separator` (a browser's languages by commas,
// LANGUAGE's list by colons): the first tag that has a catalogue. "no", the
// macrolanguage, stands for Bokmål only where no tag after it names another
// catalogue, so that "no, nn", a Nynorsk writer's list, gives Nynorsk.
// Nothing when no tag names a standard the program has.
constexpr bool chooseLanguage(std::string_view tags, char separator, Language& found)
{
    bool macrolanguage = false;
    while (!tags.empty()) {
        std::size_t end = 0;
        while (end < tags.size() && tags[end] != separator)
            ++end;
        std::string_view tag(tags.data(), end);
        tags.remove_prefix(end < tags.size() ? end + 1 : end);
        while (!tag.empty() && tag.front() == ' ')
            tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ')
            tag.remove_suffix(1);
        if (sameCode(languageCodeOf(tag), "no"))
            macrolanguage = true;
        else if (findLanguage(tag, found))
            return true;
    }
    return macrolanguage && findLanguage("no", found);
}

// The standard of the desktop, from the environment as gettext reads it:
// LANGUAGE's list of preferences by the rule above, otherwise the locale's
// language (LC_ALL, else LC_MESSAGES, else LANG); Bokmål where none of
// them names a standard the program has.
constexpr Language localeLanguage(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                                  std::string_view lang)
{
    Language found;
    if (chooseLanguage(language, ':', found))
        return found;
    const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (findLanguage(locale, found))
        return found;
    return bokmaal;
}

} // namespace sommerfugl::words
