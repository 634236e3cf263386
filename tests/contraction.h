// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the short form that a shown sentence writes with its missing letters
// in brackets: "In( da)s Zimmer ..." holds the short form "Ins" and the full
// form "In das". Written apart from the table of spoken forms, so that the
// tests check the table against what the screen shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sommerfugl::testing {

struct Contraction {
    std::string written;   // as shown, "In( da)s"
    std::string shortForm; // "Ins"
    std::string fullForm;  // "In das"
};

inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first bracketed short form in a sentence; none if it has no brackets.
inline std::optional<Contraction> contractionIn(std::string_view sentence)
{
    const std::size_t open = sentence.find('(');
    const std::size_t close = sentence.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    std::size_t begin = open;
    while (begin > 0 && isLetter(sentence[begin - 1]))
        --begin;
    std::size_t end = close + 1;
    while (end < sentence.size() && isLetter(sentence[end]))
        ++end;
    const std::string_view before = sentence.substr(begin, open - begin);
    const std::string_view left = sentence.substr(open + 1, close - open - 1);
    const std::string_view after = sentence.substr(close + 1, end - close - 1);
    return Contraction{std::string(sentence.substr(begin, end - begin)), std::string(before) + std::string(after),
                       std::string(before) + std::string(left) + std::string(after)};
}

} // namespace sommerfugl::testing
