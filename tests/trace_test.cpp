// SPDX-License-Identifier: GPL-3.0-or-later
// The trace tool: its arguments and the exact form of its output.
#include "lesson_facts.h"
#include "test_support.h"
#include "trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace sommerfugl;
using namespace sommerfugl::testing;

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(Trace, ParsesOnlyWholeNumbersInRange)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    const std::vector<Case> cases{
        {"0", 0},
        {"1600", 1600},
        {"007", 7},
        {"10000000", 10000000},
        {"10000001", {}},
        {"-1", {}},
        {"+5", {}},
        {"", {}},
        {"1.5", {}},
        {" 5", {}},
        {"5x", {}},
        {"abc", {}},
        {"99999999999999999999999", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseTicks(c.text), c.ticks) << "'" << c.text << "'";
}

TEST(Trace, RejectsBadArgumentsWithOneLineAndStatus2)
{
    const std::vector<std::vector<const char*>> argvs{
        {"sommerfugl-trace", "-3"},
        {"sommerfugl-trace", "ten"},
        {"sommerfugl-trace", "10000001"},
        {"sommerfugl-trace", "5", "6"},
    };
    for (const auto& argv : argvs) {
        std::ostringstream out, err;
        const int status = traceMain(static_cast<int>(argv.size()), argv.data(), out, err);
        const std::string named = argv.back();
        EXPECT_EQ(status, 2) << named;
        EXPECT_EQ(out.str(), "") << named;
        EXPECT_EQ(lines(err.str()).size(), 1u) << err.str();
        EXPECT_NE(err.str().find("'" + named + "'"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("from 0 to 10000000"), std::string::npos) << err.str();
    }
}

TEST(Trace, PrintsHeaderAndOneRowPerTick)
{
    ScriptedRandom random;
    std::ostringstream out;
    writeTrace(out, 11, random);
    const auto rows = lines(out.str());
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], "tick\tms\tleft\ttop\tframe\tinterval\tretning\tmessage\tmessage_colour\tlit");
    // The lesson's colours, and the first sentence's labels lit in its case's colour, in the chart's order.
    const std::string neutral = lessonFacts()["neutral"].get<std::string>();
    const std::string outbound = "\t" + lessonFacts()["outbound"].get<std::string>() + "\t";
    const std::string firstCase = lessonFacts()["cases"][factZones()[0]["case"].get<std::string>()].get<std::string>();
    std::string lit;
    for (const std::string& name : names(lessonFacts()["highlightSet"]))
        for (const std::string& litName : names(factZones()[0]["lit"]))
            if (name == litName)
                lit += (lit.empty() ? "" : ",") + name + "=" + firstCase;
    EXPECT_EQ(rows[1], "0\t0\t0\t4500\t0\t150" + outbound + "\t" + neutral + "\t");
    EXPECT_EQ(rows[2], "1\t150\t10\t4500\t2\t150" + outbound + "\t" + neutral + "\t");
    EXPECT_EQ(rows[6], "5\t750\t50\t4450\t2\t150" + outbound + "\t" + neutral + "\t");
    EXPECT_EQ(rows[12], "11\t1650\t110\t4410\t2\t150" + outbound + zoneSentence(1) + "\t" + firstCase + "\t" + lit);
}

TEST(Trace, RandomHeightsReadBackExactly)
{
    UnseededRandom random;
    std::ostringstream out;
    writeTrace(out, 200, random);
    UnseededRandom again;
    RecordingSurface window;
    Flight flight(window, again);
    flight.restart();
    const auto rows = lines(out.str());
    for (std::size_t tick = 1; tick < rows.size() - 1; ++tick) {
        flight.tick();
        std::istringstream row(rows[tick + 1]);
        std::string field;
        for (int i = 0; i < 4; ++i)
            std::getline(row, field, '\t');
        ASSERT_EQ(std::stof(field), flight.state().top) << rows[tick + 1];
    }
}
