// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's sentences as a voice says them: the short forms written with
// brackets on screen are said as words, with their full forms after them.
#include "contraction.h"
#include "lesson_facts.h"
#include "lesson_zones.h"
#include "spoken_sentences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

using namespace sommerfugl;
using sommerfugl::testing::contractionIn;
using sommerfugl::testing::zoneSentence;

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

TEST(SpokenSentences, EachShortFormIsSaidAsAWordWithItsFullFormAndEveryOtherSentenceAsItStands)
{
    std::size_t withBrackets = 0;
    for (const LessonZone& zone : lessonZones) {
        const std::string_view spoken = spoken::spokenForm(zone.sentence);
        const auto contraction = contractionIn(zone.sentence);
        if (!contraction) {
            EXPECT_EQ(spoken, zone.sentence);
            continue;
        }
        ++withBrackets;
        EXPECT_EQ(spoken.find_first_of("()[]"), std::string_view::npos) << spoken;
        // First the sentence as it is said, the short form in the brackets' place ...
        std::string said(zone.sentence);
        said.replace(said.find(contraction->written), contraction->written.size(), contraction->shortForm);
        ASSERT_TRUE(spoken.starts_with(said + " ")) << spoken << "\n does not begin with: " << said;
        // ... then the short form once more, and what it stands for.
        const std::string rest = lowered(spoken.substr(said.size()));
        // (Built by appending: g++'s release build warns falsely of an overlap in " " + text.)
        std::string shortWord(" ");
        shortWord.append(lowered(contraction->shortForm)).append(" ");
        std::string fullForm(" ");
        fullForm.append(lowered(contraction->fullForm)).append(".");
        EXPECT_TRUE(rest.starts_with(shortWord)) << spoken;
        EXPECT_NE(rest.find(fullForm), std::string::npos) << spoken;
    }
    EXPECT_EQ(withBrackets, 4u);
    EXPECT_EQ(spoken::spokenSentences.size(), withBrackets) << "a row for a sentence the lesson does not show";
}

TEST(SpokenSentences, TheFarewellAndTheEmptyMessageAreSaidAsTheyStand)
{
    EXPECT_EQ(spoken::spokenForm(farewell), farewell);
    EXPECT_EQ(spoken::spokenForm(""), "");
}

TEST(SpokenSentences, TheNotationIsReadApartFromTheTable)
{
    struct Case {
        int zone; // whose sentence, as the lesson shows it
        std::string_view written, shortForm, fullForm;
    };
    const Case cases[] = {
        {1, "In( da)s", "Ins", "In das"},
        {2, "I(n de)m", "Im", "In dem"},
        {15, "an( da)s", "ans", "an das"},
    };
    for (const Case& c : cases) {
        const std::string sentence = zoneSentence(c.zone);
        const auto contraction = contractionIn(sentence);
        ASSERT_TRUE(contraction) << sentence;
        EXPECT_EQ(contraction->written, c.written);
        EXPECT_EQ(contraction->shortForm, c.shortForm);
        EXPECT_EQ(contraction->fullForm, c.fullForm);
    }
    EXPECT_FALSE(contractionIn(zoneSentence(3))) << zoneSentence(3);
}
