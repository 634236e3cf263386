// SPDX-License-Identifier: GPL-3.0-or-later
// The words every edition speaks beyond the captions, without any toolkit:
// what each article is called, and that it agrees with where the chart
// shows it.
#include "controls.h"
#include "lesson_facts.h"
#include "spoken.h"
#include "words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace sommerfugl;
using layout::Control;
using layout::Kind;

TEST(Spoken, EachArticleIsHeardWithItsGenderAndCase)
{
    const auto& articles = sommerfugl::testing::factArticles();
    ASSERT_EQ(articles.size(), 12u);
    for (const auto& article : articles) {
        const Control* control = layout::findControl(article["name"].get<std::string>());
        ASSERT_NE(control, nullptr) << article["name"].get<std::string>();
        EXPECT_EQ(control->caption, article["caption"].get<std::string>()) << control->name;
        EXPECT_EQ(spoken::articleName(*control), article["heard"].get<std::string>()) << control->name;
    }
}

// A learner who hears "den, maskulin, Akkusativ" must see it under M and in
// the accusative's colour: the names agree with the chart's columns and rows.
TEST(Spoken, EachArticleIsNamedAfterItsColumnAndItsRow)
{
    std::map<int, layout::Gender> columnGender; // by left edge, from the gender headings
    for (const Control& heading : layout::controls)
        if (heading.kind == Kind::GenderHeading)
            columnGender[heading.left] = heading.gender;
    ASSERT_EQ(columnGender.size(), 4u);

    std::map<std::pair<layout::Gender, layout::Case>, int> cells;
    for (const Control& article : layout::controls) {
        if (article.kind == Kind::Noun) {
            EXPECT_EQ(article.gender, columnGender.at(article.left)) << article.name << " stands under its gender";
        }
        if (article.kind != Kind::Article)
            continue;
        EXPECT_EQ(article.gender, columnGender.at(article.left)) << article.name;
        const Colour rowColour = layout::fillColour(article.fill);
        const layout::Case rowCase = rowColour == clrNominativ   ? layout::Case::Nom
                                     : rowColour == clrAkkusativ ? layout::Case::Akk
                                                                 : layout::Case::Dat;
        EXPECT_EQ(article.grammaticalCase, rowCase) << article.name;
        ++cells[{article.gender, article.grammaticalCase}];
    }
    EXPECT_EQ(cells.size(), 12u) << "every gender in every case, once";
}

TEST(Spoken, OnlyTheTwoLessonColoursNameACase)
{
    EXPECT_EQ(spoken::caseWord(clrAkkusativ), "Akkusativ");
    EXPECT_EQ(spoken::caseWord(clrDativ), "Dativ");
    for (Colour other : {clrNeutral, clrNominativ, clrWhite})
        EXPECT_EQ(spoken::caseWord(other), "") << std::hex << other;
}
