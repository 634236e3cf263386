// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken forms as Debian's German voice reads them (espeak-ng): each short
// form is one word, and no letter is spelled out, neither in the short form
// alone nor anywhere in the spoken sentence. The bracketed text on screen is
// read with a letter spelled out, which shows that the check can see it.
// Exits with 77 (skipped) where espeak-ng is not installed.
#include "contraction.h"
#include "spoken_sentences.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace sommerfugl;
using sommerfugl::testing::contractionIn;

namespace {

// What espeak-ng prints for a text with the German voice, speaking nothing:
// "-x" the phonemes, "-X" also the rules and dictionary entries it used.
std::string espeak(const char* option, std::string_view text)
{
    if (text.find('\'') != std::string_view::npos)
        throw std::invalid_argument("a quote in the text");
    const std::string command = "espeak-ng -v de -q " + std::string(option) + " -- '" + std::string(text) + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run espeak-ng");
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    return out;
}

// A letter said by its name: a rule for a letter standing alone between
// word boundaries, "_) s (_  [Es]", or a word found unpronounceable and then
// not translated by the rules but spelled ("Unpronouncable? 'xqz'" followed
// by the letters' names; a word the rules then read is followed, after the
// rules tried, by "Translate 'steht'").
bool spellsALetter(std::string_view text)
{
    static const std::regex loneLetter(R"(_\) \S+ \(_)");
    static const std::regex unpronounceable(R"(^Unpronouncable\? '(.*)'$)");
    const std::string trace = espeak("-X", text);
    if (std::regex_search(trace, loneLetter))
        return true;
    std::istringstream lines(trace);
    std::string line;
    std::smatch word;
    while (std::getline(lines, line)) {
        if (!std::regex_match(line, word, unpronounceable))
            continue;
        // The rules it tried (indented lines) may come before the translation.
        const std::string translated = "Translate '" + std::string(word[1]) + "'";
        std::string next;
        while (std::getline(lines, next) && !next.empty() && std::isspace(static_cast<unsigned char>(next[0])))
            ;
        if (next != translated)
            return true;
    }
    return false;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\n");
    const auto last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

TEST(SpokenByEspeak, EachShortFormIsOneWordWithNoLetterSpelledOut)
{
    for (const spoken::SpokenSentence& sentence : spoken::spokenSentences) {
        const auto contraction = contractionIn(sentence.shown);
        ASSERT_TRUE(contraction) << sentence.shown;
        const std::string phonemes = trimmed(espeak("-x", contraction->shortForm));
        EXPECT_FALSE(phonemes.empty()) << contraction->shortForm;
        EXPECT_EQ(phonemes.find_first_of(" \n"), std::string::npos)
            << contraction->shortForm << " is read as more than one word: " << phonemes;
        EXPECT_FALSE(spellsALetter(contraction->shortForm)) << contraction->shortForm;
        EXPECT_FALSE(spellsALetter(sentence.spoken)) << sentence.spoken;
    }
}

TEST(SpokenByEspeak, TheBracketedTextOnScreenWouldBeReadWithALetterSpelledOut)
{
    for (const spoken::SpokenSentence& sentence : spoken::spokenSentences)
        EXPECT_TRUE(spellsALetter(sentence.shown)) << sentence.shown;
    // And a word that cannot be said is spelled, where a hard one is read.
    EXPECT_TRUE(spellsALetter("Ein xqz."));
    EXPECT_FALSE(spellsALetter("Es steht."));
}

} // namespace

int main(int argc, char** argv)
{
    if (std::system("espeak-ng --version >/dev/null 2>&1") != 0) {
        std::puts("espeak-ng is not installed (tools/setup.sh --tests installs it): skipped");
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
