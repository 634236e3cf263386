// SPDX-License-Identifier: GPL-3.0-or-later
// Every word the program shows or says beyond the captions of the table of
// controls, in one place, so that the desktop window and the page say the
// same things in the same words. Norwegian, the learners' own language,
// except where the lesson itself is German.
#pragma once

#include "controls.h"

#include <string_view>

namespace sommerfugl::words {

// The window's caption: the lesson's subject.
inline constexpr std::string_view caption = "Vekselspreposisjonene";

// What each button does, said after its caption.
inline constexpr std::string_view startDescription = "Starter flyturen på nytt fra begynnelsen.";
inline constexpr std::string_view endDescription = "Avslutter programmet.";

// Holding the flight (the key P as well), and what is heard when it is held or goes on.
inline constexpr std::string_view pauseCaption = "Pause";
inline constexpr std::string_view resumeCaption = "Fortsett";
inline constexpr std::string_view pauseDescription = "Holder flyturen an, eller lar den fortsette.";
inline constexpr std::string_view paused = "Pause";
inline constexpr std::string_view resumed = "Fortsetter";

// Reading each new sentence aloud in German (the key L as well), and what is heard when it is turned on or off.
inline constexpr std::string_view readAloudCaption = "Les opp";
inline constexpr std::string_view readAloudDescription = "Leser hver ny setning høyt på tysk.";
inline constexpr std::string_view readAloudOn = "Les opp på";
inline constexpr std::string_view readAloudOff = "Les opp av";
inline constexpr std::string_view readAloudUnavailable = "Denne nettleseren kan ikke lese opp.";

// The keys that hold the flight and turn reading aloud on and off.
inline constexpr char pauseKey = 'P';
inline constexpr char readAloudKey = 'L';

// The message box while it says nothing is named by what it is.
inline constexpr std::string_view messageAtRest = "Melding";

// Left where the window was, when the browser keeps it open after Slutt.
inline constexpr std::string_view programEnded = "Programmet er avsluttet.";

// The pictures, for those who cannot see them.
inline constexpr std::string_view butterfly = "Sommerfugl";
inline constexpr std::string_view room = "Et rom med vindu, to bilder, lampe, bord, bok, ball, vase og stol";

// The chart's parts, named for those who explore it by its structure.
inline constexpr std::string_view prepositions = "Preposisjoner";
inline constexpr std::string_view articles = "Artikler";
inline constexpr std::string_view nouns = "Substantiver";

// What the page is, for a search engine's list and a link's preview.
inline constexpr std::string_view pageDescription
    = "Et lite program for å lære de tyske vekselspreposisjonene: en sommerfugl flyr gjennom et rom, og "
      "setningene viser når preposisjonen tar dativ og når den tar akkusativ.";

// Where the page cannot run its script.
inline constexpr std::string_view needsScript = "Vekselspreposisjonene trenger JavaScript.";

constexpr std::string_view caseWord(layout::Case grammaticalCase)
{
    switch (grammaticalCase) {
    case layout::Case::Nom: return "Nominativ";
    case layout::Case::Akk: return "Akkusativ";
    case layout::Case::Dat: return "Dativ";
    case layout::Case::NoCase: break;
    }
    return {};
}

constexpr std::string_view genderWord(layout::Gender gender)
{
    switch (gender) {
    case layout::Gender::M: return "maskulin";
    case layout::Gender::F: return "feminin";
    case layout::Gender::N: return "neutrum";
    case layout::Gender::Pl: return "Plural";
    case layout::Gender::NotGendered: break;
    }
    return {};
}

} // namespace sommerfugl::words
