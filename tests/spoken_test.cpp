// SPDX-License-Identifier: GPL-3.0-or-later
// The words every edition speaks beyond the captions, without any toolkit.
#include "article_names.h"
#include "spoken.h"

#include <gtest/gtest.h>

#include <string>

using namespace sommerfugl;

TEST(Spoken, EachArticleIsHeardWithItsGenderAndCase)
{
    const auto articles = sommerfugl::testing::articleControls();
    const auto names = sommerfugl::testing::spokenArticleNames();
    ASSERT_EQ(articles.size(), 12u);
    ASSERT_EQ(names.size(), articles.size());
    for (std::size_t i = 0; i < articles.size(); ++i)
        EXPECT_EQ(spoken::articleName(articles[i]->name, articles[i]->caption), names[i]) << articles[i]->name;
}

TEST(Spoken, OnlyTheTwoLessonColoursNameACase)
{
    EXPECT_EQ(spoken::caseWord(clrAkkusativ), "Akkusativ");
    EXPECT_EQ(spoken::caseWord(clrDativ), "Dativ");
    for (Colour other : {clrNeutral, clrNominativ, clrWhite})
        EXPECT_EQ(spoken::caseWord(other), "") << std::hex << other;
}
