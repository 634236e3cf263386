// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's standard: which one the desktop's environment asks for, and
// that the words come out in it, Nynorsk as a Nynorsk writer writes it and
// Bokmål exactly as the sources have it.
#include "controls.h"
#include "lesson_facts.h"
#include "spoken.h"
#include "translation.h"
#include "words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace sommerfugl;

namespace {

words::Language nynorsk()
{
    words::Language found;
    EXPECT_TRUE(words::findLanguage("nn", found));
    return found;
}

} // namespace

TEST(Translation, TheEnvironmentChoosesTheStandardAsGettextReadsIt)
{
    struct Case {
        std::string_view language, lcAll, lcMessages, lang;
        std::string_view code;
    };
    const Case cases[] = {
        {"", "", "", "", "nb"},                       // nothing set: Bokmål
        {"", "", "", "C.UTF-8", "nb"},                // the C locale
        {"", "", "", "nn_NO.UTF-8", "nn"},            // LANG alone
        {"", "", "nn_NO.UTF-8", "nb_NO.UTF-8", "nn"}, // LC_MESSAGES before LANG
        {"", "nb_NO.UTF-8", "nn_NO.UTF-8", "", "nb"}, // LC_ALL before LC_MESSAGES
        {"nn", "C.UTF-8", "", "C.UTF-8", "nn"},       // LANGUAGE before them all
        {"nn:nb", "", "", "", "nn"},                  // its first preference
        {"de:en:nn_NO:nb", "", "", "", "nn"},         // its first preference the program has
        {"de:en", "", "", "nn_NO.UTF-8", "nn"},       // none of them: the locale
        {"no:nn", "", "", "", "nb"},                  // no, the macrolanguage, is read as Bokmål
        {"", "", "", "nn_NO@euro", "nn"},             // a locale's modifier
        {"", "", "", "en_GB.UTF-8", "nb"},            // another language: Bokmål
        {"::", "", "", "", "nb"},                     // an empty list
        {"nnx", "", "", "", "nb"},                    // not nn
    };
    for (const Case& c : cases)
        EXPECT_EQ(words::languageCode(words::localeLanguage(c.language, c.lcAll, c.lcMessages, c.lang)), c.code)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
}

TEST(Translation, NynorskIsWrittenAsANynorskWriterWritesIt)
{
    struct Case {
        std::string_view bokmaal, nynorsk;
    };
    const Case cases[] = {
        {words::programEnded, "Programmet er avslutta."},
        {words::startDescription, "Startar flyturen på nytt frå byrjinga."},
        {words::pauseDescription, "Set flyturen på pause eller lèt han halde fram."},
        {words::butterfly, "Sommarfugl"},
        {words::caseWord(layout::Case::Dat), "Dativ"},
        {words::genderWord(layout::Gender::N), "nøytrum"},
        {words::feedback(false, layout::Case::Akk), "Ikkje heilt: akkusativ – til staden."},
        {layout::theControl(layout::Kind::EndButton).caption, "Slutt"},
        {layout::findControl("lblDativ")->caption, "På staden ---> DATIV"},
        {words::languageName, "Nynorsk"},
        {words::languageTag, "nn-NO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(words::translated(c.bokmaal, nynorsk()), c.nynorsk) << c.bokmaal;
    EXPECT_EQ(words::scoreLine(3, 4, nynorsk()), "Du fekk 3 av 4 rett.");
    EXPECT_EQ(spoken::articleName(*layout::findControl("lblND"), nynorsk()), "dem, nøytrum, Dativ");
}

// In Bokmål every word stays as it was; the German of the chart stays German in every standard.
TEST(Translation, BokmaalIsTheSourcesOwnAndGermanStaysGerman)
{
    for (const std::string_view word : {words::caption, words::readAloudMissing, words::room, words::needsScript})
        EXPECT_EQ(words::translated(word, words::bokmaal), word);
    EXPECT_EQ(words::scoreLine(2, 4), "Du fikk 2 av 4 riktig.");
    // Each article as the lesson has it heard, in the sources' own standard.
    for (const auto& article : sommerfugl::testing::factArticles()) {
        const layout::Control* control = layout::findControl(article["name"].get<std::string>());
        ASSERT_NE(control, nullptr) << article["name"];
        EXPECT_EQ(spoken::articleName(*control), article["heard"].get<std::string>());
    }
    for (const layout::Control& control : layout::controls) {
        if (control.kind == layout::Kind::Article || control.kind == layout::Kind::Noun
            || control.kind == layout::Kind::Preposition) {
            EXPECT_EQ(words::translated(control.caption, nynorsk()), control.caption) << control.name;
        }
    }
}
