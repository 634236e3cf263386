// SPDX-License-Identifier: GPL-3.0-or-later
// How the lesson's sentences are said. On screen a short form carries its
// missing letters in brackets, "In( da)s", so that a sighted learner sees
// that "ins" is "in das"; a voice reading that aloud says "In", "da" and
// then the letter s. Said aloud, the short form is a word of its own, and
// the full form follows it, so that a listener hears the lesson's point too.
#pragma once

#include "words.h"

#include <array>
#include <string_view>

namespace sommerfugl::spoken {

// The language of the lesson's sentences, and of everything else the program
// says, the learners' own, as BCP 47 tags for a voice or a screen reader.
inline constexpr std::string_view lessonLanguage = "de-DE";
inline constexpr std::string_view learnersLanguage = words::languageTag; // in Bokmål; translated() gives the rest

struct SpokenSentence {
    std::string_view shown;  // as the message box shows it, brackets and all
    std::string_view spoken; // as a German speaker says it
};

// clang-format off
inline constexpr std::array<SpokenSentence, 4> spokenSentences{{
    {"In( da)s Zimmer kommt ein Schmetterling.", "Ins Zimmer kommt ein Schmetterling. Ins steht für in das."},
    {"I(n de)m Zimmer steht ein Tisch.", "Im Zimmer steht ein Tisch. Im steht für in dem."},
    {"A(n de)m Tisch steht ein Stuhl.", "Am Tisch steht ein Stuhl. Am steht für an dem."},
    {"Der Schmetterling fliegt an( da)s Fenster.", "Der Schmetterling fliegt ans Fenster. Ans steht für an das."},
}};
// clang-format on

// What a voice says for a text on show: its spoken form where it has one,
// otherwise the text as it stands.
constexpr std::string_view spokenForm(std::string_view shown)
{
    for (const SpokenSentence& sentence : spokenSentences)
        if (sentence.shown == shown)
            return sentence.spoken;
    return shown;
}

} // namespace sommerfugl::spoken
