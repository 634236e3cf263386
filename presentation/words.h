// SPDX-License-Identifier: GPL-3.0-or-later
// Every word the program shows or says beyond the captions of the table of
// controls, in one place, so that the desktop window and the page say the
// same things in the same words. Norwegian, the learners' own language,
// except where the lesson itself is German.
#pragma once

#include "controls.h"
#include "translation.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sommerfugl::words {

// TRANSLATORS: this standard's own name, as its writers call it, shown in
// the page's choice between the standards (Bokmål | Nynorsk).
inline constexpr std::string_view languageName = "Bokmål";
// TRANSLATORS: this standard's language tag (BCP 47), for a voice and a screen reader.
inline constexpr std::string_view languageTag = "nb-NO";
// The page's choice between the standards, named for a screen reader.
inline constexpr std::string_view languageChoice = "Målform";

// The window's caption: the lesson's subject.
inline constexpr std::string_view caption = "Vekselspreposisjonene";

// What each button does, said after its caption.
inline constexpr std::string_view startDescription = "Starter flyturen på nytt fra begynnelsen.";
inline constexpr std::string_view endDescription = "Avslutter programmet.";

// Holding the flight (the key P as well), and what is heard when it is held or goes on.
inline constexpr std::string_view pauseCaption = "Pause";
inline constexpr std::string_view resumeCaption = "Fortsett";
inline constexpr std::string_view pauseDescription = "Setter flyturen på pause eller lar den fortsette.";
inline constexpr std::string_view paused = "Pause";
inline constexpr std::string_view resumed = "Fortsetter";

// Reading each new sentence aloud in German (the key L as well), and what is heard when it is turned on or off.
inline constexpr std::string_view readAloudCaption = "Les opp";
inline constexpr std::string_view readAloudDescription = "Leser hver ny setning høyt på tysk.";
inline constexpr std::string_view readAloudOn = "Les opp på";
inline constexpr std::string_view readAloudOff = "Les opp av";
inline constexpr std::string_view readAloudUnavailable = "Denne nettleseren kan ikke lese opp.";
// A desktop build without a speech module.
inline constexpr std::string_view readAloudMissing = "Les opp er ikke tilgjengelig i denne utgaven.";

// The keys that hold the flight, turn reading aloud on and off, and turn practice on and off.
inline constexpr char pauseKey = 'P';
inline constexpr char readAloudKey = 'L';
inline constexpr char practiceKey = 'O'; // Ø is not on every keyboard

// Going from sentence to sentence: the buttons' captions, the names a screen
// reader gives them (the caption first, so that a spoken command finds them),
// and what each does; the list of the sentences, and the address of each.
inline constexpr std::string_view previousCaption = "Forrige";
inline constexpr std::string_view previousName = "Forrige setning";
inline constexpr std::string_view previousDescription = "Går til setningen før den som vises.";
inline constexpr std::string_view nextCaption = "Neste";
inline constexpr std::string_view nextName = "Neste setning";
inline constexpr std::string_view nextDescription = "Går til neste setning.";
inline constexpr std::string_view sentencesCaption = "Setninger";
inline constexpr std::string_view sentencesDescription = "Viser eller skjuler listen over setningene.";
// Where the learner is, on the list's button: the sentence on show, or the one
// just gone between two, out of all of them.
// TRANSLATORS: keep {number} and {total} as they stand; they become the numbers.
inline constexpr std::string_view sentencePlacePattern = "Setning {number} av {total}";
// #setning-8 opens the page at sentence 8.
inline constexpr std::string_view sentenceAddress = "setning-";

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

// What a learning platform shows a teacher beside the lesson's title.
inline constexpr std::string_view platformDescription
    = "En sommerfugl flyr gjennom et rom, og setningene viser når en vekselspreposisjon tar dativ og når den tar "
      "akkusativ. Plattformen får vite når eleven har sett flyturen til avskjeden, hvor mange setninger eleven "
      "fikk riktig i en øvingsrunde og hva eleven svarte første gang på hver setning. En elev som går midt i en "
      "runde, kommer tilbake til samme setning.";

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
    case layout::Gender::N: return "nøytrum";
    case layout::Gender::Pl: return "Plural";
    case layout::Gender::NotGendered: break;
    }
    return {};
}

// Practice: the learner gives each sentence's case, or its articles, before the chart lights it.
inline constexpr std::string_view practiceCaption = "Øv";
inline constexpr std::string_view practiceDescription
    = "Spør etter kasus eller artikkel ved hver setning før tabellen viser svaret.";
inline constexpr std::string_view practiceQuestion = "Dativ eller akkusativ?";

// The two answers bear the names of the cases; their keys are the names' first letters.
constexpr std::string_view answerCaption(layout::Case answer)
{
    return answer == layout::Case::Dat || answer == layout::Case::Akk ? caseWord(answer) : std::string_view{};
}

constexpr char answerKey(layout::Case answer)
{
    switch (answer) {
    case layout::Case::Dat: return 'D';
    case layout::Case::Akk: return 'A';
    case layout::Case::Nom:
    case layout::Case::NoCase: break;
    }
    return '\0';
}

// After an answer: right or not, then the case the chart lights and why, in
// the chart's own terms. Whole sentences, so that a translation can word
// each as its language does.
struct FeedbackText {
    bool right;
    layout::Case correct;
    std::string_view text;
};

// clang-format off
inline constexpr std::array<FeedbackText, 4> feedbackTexts{{
    {true, layout::Case::Dat, "Riktig: dativ – på stedet."},
    {true, layout::Case::Akk, "Riktig: akkusativ – til stedet."},
    {false, layout::Case::Dat, "Ikke helt: dativ – på stedet."},
    {false, layout::Case::Akk, "Ikke helt: akkusativ – til stedet."},
}};
// clang-format on

constexpr std::string_view feedback(bool right, layout::Case correct)
{
    for (const FeedbackText& row : feedbackTexts)
        if (row.right == right && row.correct == correct)
            return row.text;
    return {};
}

// What practice asks, chosen while it is on: each sentence's case, or each
// article after a two-way preposition, answered on the chart's cells.
inline constexpr std::string_view kindChoice = "Øv på";
inline constexpr std::string_view kasusCaption = "Kasus";
inline constexpr std::string_view artikkelCaption = "Artikkel";
inline constexpr std::string_view articleQuestion = "Hvilken artikkel?";

// After an article's answer: right or not, then the article asked with its
// case and gender, and why that case.
// clang-format off
inline constexpr std::array<FeedbackText, 4> articleFeedbackTexts{{
    // TRANSLATORS: keep {article} and {gender} as they stand; they become the German article ("dem") and the gender's word ("maskulin").
    {true, layout::Case::Dat, "Riktig: {article} – dativ, {gender}: på stedet."},
    {true, layout::Case::Akk, "Riktig: {article} – akkusativ, {gender}: til stedet."},
    {false, layout::Case::Dat, "Ikke helt: {article} – dativ, {gender}: på stedet."},
    {false, layout::Case::Akk, "Ikke helt: {article} – akkusativ, {gender}: til stedet."},
}};
// clang-format on

constexpr std::string_view articleFeedback(bool right, layout::Case correct)
{
    for (const FeedbackText& row : articleFeedbackTexts)
        if (row.right == right && row.correct == correct)
            return row.text;
    return {};
}

// A pattern's names ("{right}") given their values, in whatever order the
// translation put them.
struct Filling {
    std::string_view name;
    std::string_view value;
};

inline std::string filled(std::string_view pattern, std::initializer_list<Filling> fillings)
{
    std::string line;
    while (!pattern.empty()) {
        const Filling* found = nullptr;
        for (const Filling& filling : fillings)
            if (pattern.starts_with(filling.name))
                found = &filling;
        if (found != nullptr) {
            line += found->value;
            pattern.remove_prefix(found->name.size());
        } else {
            line += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return line;
}

// At the farewell: the score, then the sentences missed. The numbers stand
// in the line by name, so that a translation may put them in its own order.
// TRANSLATORS: keep {right} and {total} as they stand; they become the numbers.
inline constexpr std::string_view scorePattern = "Du fikk {right} av {total} riktig.";
inline constexpr std::string_view missedHeading = "Se på disse setningene igjen:";

// Opened again in a learning platform where the learner left the lesson:
// the flight holds at the sentence it was at, the round as it was.
// TRANSLATORS: keep {sentence} as it stands; it becomes the sentence's number.
inline constexpr std::string_view resumedPattern = "Du er tilbake ved setning {sentence}.";

// The score line from the pattern in the learner's standard.
inline std::string scoreLine(std::string_view pattern, int right, int total)
{
    return filled(pattern, {{"{right}", std::to_string(right)}, {"{total}", std::to_string(total)}});
}

inline std::string scoreLine(int right, int total, Language language = bokmaal)
{
    return scoreLine(translated(scorePattern, language), right, total);
}

// "Setning 8 av 15" from the pattern in the learner's standard.
inline std::string sentencePlace(std::string_view pattern, int number, int total)
{
    constexpr std::string_view numberName = "{number}";
    const std::size_t at = pattern.find(numberName);
    if (at == std::string_view::npos)
        return scoreLine(pattern, 0, total);
    return scoreLine(pattern.substr(0, at), 0, total) + std::to_string(number)
           + scoreLine(pattern.substr(at + numberName.size()), 0, total);
}

} // namespace sommerfugl::words
