// SPDX-License-Identifier: GPL-3.0-or-later
// The words every edition speaks beyond the captions, without any toolkit.
#include "controls.h"
#include "spoken.h"

#include <gtest/gtest.h>

#include <string>

using namespace sommerfugl;

TEST(Spoken, EveryArticleOfTheTableSaysCaptionGenderAndCase)
{
    int articles = 0;
    for (const layout::Control& control : layout::controls) {
        const std::string name = spoken::articleName(control.name, control.caption);
        if (control.kind != layout::Kind::Article) {
            EXPECT_EQ(name, "") << control.name; // lblIn, lblAn, lblPl, lblM ... are no articles
            continue;
        }
        ++articles;
        EXPECT_TRUE(name.starts_with(std::string(control.caption) + ", ")) << name;
    }
    EXPECT_EQ(articles, 12);
    EXPECT_EQ(spoken::articleName("lblMA", "den"), "den, maskulin, Akkusativ");
    EXPECT_EQ(spoken::articleName("lblFD", "der"), "der, feminin, Dativ");
    EXPECT_EQ(spoken::articleName("lblNN", "das"), "das, neutrum, Nominativ");
    EXPECT_EQ(spoken::articleName("lblPD", "den -n"), "den -n, Plural, Dativ");
}

TEST(Spoken, OnlyTheTwoLessonColoursNameACase)
{
    EXPECT_EQ(spoken::caseWord(clrAkkusativ), "Akkusativ");
    EXPECT_EQ(spoken::caseWord(clrDativ), "Dativ");
    for (Colour other : {clrNeutral, clrNominativ, clrWhite})
        EXPECT_EQ(spoken::caseWord(other), "") << std::hex << other;
}
