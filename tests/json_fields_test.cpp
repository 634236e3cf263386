// SPDX-License-Identifier: GPL-3.0-or-later
// The page's record as JSON: whatever the texts hold and however the fields
// nest, the page's JSON.parse reads back what the program wrote.
#include "json_fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using sommerfugl::web::JsonFields;
using sommerfugl::web::JsonList;
using Json = nlohmann::json;

TEST(JsonFields, TextsComeBackAsTheyWere)
{
    const std::vector<std::string> texts{
        "Grüße – ein Gedankenstrich ...",
        "Riktig: dativ – på stedet.",
        "\"quoted\" and \\ back",
        "line\nbreak\ttab\x01",
        "",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(Json::parse(JsonFields().text("t", text).json())["t"], text);
}

TEST(JsonFields, ARecordNestsObjectsAndLists)
{
    JsonList colours;
    colours.add(JsonFields().number("lesson", 3).text("caseName", "Dativ"))
        .add(JsonFields().number("lesson", 7).text("caseName", ""));
    const std::string json
        = JsonFields()
              .number("place", 16)
              .flag("held", false)
              .list("colours", colours)
              .object("practice", JsonFields()
                                      .flag("question", false)
                                      .object("score", JsonFields().numbers("missed", {2, 7, 11}).numbers("none", {})))
              .json();
    const Json record = Json::parse(json);
    EXPECT_EQ(record["place"], 16);
    EXPECT_EQ(record["held"], false);
    ASSERT_EQ(record["colours"].size(), 2u);
    EXPECT_EQ(record["colours"][1]["lesson"], 7);
    EXPECT_EQ(record["colours"][0]["caseName"], "Dativ");
    EXPECT_EQ(record["practice"]["score"]["missed"], Json({2, 7, 11}));
    EXPECT_TRUE(record["practice"]["score"]["none"].empty());
    EXPECT_EQ(record["practice"]["question"], false);
}

TEST(JsonFields, ADeadlineInNanosecondsReadsBackInMilliseconds)
{
    struct Case {
        long long nanoseconds;
        double milliseconds;
    };
    const Case cases[] = {
        {1'500'000'000, 1500.0}, {123, 0.000123},         {1'234'567'891'234, 1234567.891234}, {0, 0.0},
        {-2'500'000, -2.5},      {59'999'999, 59.999999},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Json::parse(JsonFields().fixed("due", c.nanoseconds, 6).json())["due"].get<double>(),
                         c.milliseconds)
            << c.nanoseconds << " ns";
}
