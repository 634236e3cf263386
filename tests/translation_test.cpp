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
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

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
        {"no:nn", "", "", "", "nn"},                  // no, the macrolanguage, gives way to a standard after it
        {"no", "", "", "nn_NO.UTF-8", "nb"},          // no alone is Bokmål, before the locale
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

// The one table of the rule that both editions follow: the page hands the
// browser's languages over joined by commas, the desktop reads LANGUAGE's
// list joined by colons.
TEST(Translation, AListOfLanguageTagsChoosesTheStandardByTheOneRule)
{
    std::ifstream file(sommerfugl::testing::files::languageCases);
    ASSERT_TRUE(file) << "cannot read " << sommerfugl::testing::files::languageCases;
    const nlohmann::json table = nlohmann::json::parse(file);
    ASSERT_FALSE(table["cases"].empty());
    for (const nlohmann::json& row : table["cases"]) {
        const std::vector<std::string> tags = row["tags"].get<std::vector<std::string>>();
        const std::string expected = row["standard"].get<std::string>();
        const auto joined = [&tags](std::string_view separator) {
            std::string list;
            for (const std::string& tag : tags)
                list += (list.empty() ? "" : std::string(separator)) + tag;
            return list;
        };
        for (const std::string_view separator : {",", ", "}) {
            words::Language chosen;
            const std::string list = joined(separator);
            const std::string_view code
                = words::chooseLanguage(list, ',', chosen) ? words::languageCode(chosen) : std::string_view("nb");
            EXPECT_EQ(code, expected) << "the page's languages \"" << list << "\"";
        }
        const std::string language = joined(":");
        EXPECT_EQ(words::languageCode(words::localeLanguage(language, "", "", "")), expected)
            << "LANGUAGE=" << language;
        EXPECT_EQ(words::languageCode(words::localeLanguage(language, "", "", "C.UTF-8")), expected)
            << "LANGUAGE=" << language << " LANG=C.UTF-8";
    }
}
