// Splitting and checking scenario scripts before they run.
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/Script.h"

using namespace app;

namespace {

// Builds the expected token list; the bool in each pair says whether the token was written in
// quotes, which has to survive tokenizing.
std::vector<Token> words(std::initializer_list<std::pair<const char*, bool>> list) {
    std::vector<Token> out;
    for (auto& [text, quoted] : list) out.push_back({text, quoted});
    return out;
}

}  // namespace

// A # opens a comment at the start of a token but not inside one, so Canvas/#2 keeps its child
// index, and inside quotes it is plain text. An empty pair of quotes still yields a token, with
// empty text. A trailing \r counts as white space, so lines with Windows endings split the same
// way.
TEST(Tokenize, SplitsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<Token> expected;
    };
    const Case cases[] = {
        {"frames 60", words({{"frames", false}, {"60", false}})},
        {"  press   \"Canvas/Level Complete/Next\"  ",
         words({{"press", false}, {"Canvas/Level Complete/Next", true}})},
        {"expect text A \"say \\\"hi\\\" \\\\ ok\"",
         words({{"expect", false}, {"text", false}, {"A", false}, {"say \"hi\" \\ ok", true}})},
        {"frames 5 # five frames", words({{"frames", false}, {"5", false}})},
        {"# only a comment", {}},
        {"print Canvas/#2", words({{"print", false}, {"Canvas/#2", false}})},
        {"expect text A \"# not a comment\"",
         words({{"expect", false}, {"text", false}, {"A", false}, {"# not a comment", true}})},
        {"expect text A \"\"",
         words({{"expect", false}, {"text", false}, {"A", false}, {"", true}})},
        {"\tscene\tTK_Gameplay\r", words({{"scene", false}, {"TK_Gameplay", false}})},
    };
    for (const Case& c : cases) {
        std::vector<Token> out;
        // An empty optional means success; on failure it holds the error.
        EXPECT_EQ(tokenize(c.line, out), std::nullopt) << c.line;
        EXPECT_EQ(out, c.expected) << c.line;
    }
}

TEST(Tokenize, RejectsBrokenQuoting) {
    // Quotes have to enclose a whole token: an open quote, text right after the closing quote and
    // a quote in mid-word are all errors.
    for (const char* line : {"expect text A \"open", "press \"A\"B", "press A\"B\""}) {
        std::vector<Token> out;
        EXPECT_NE(tokenize(line, out), std::nullopt) << line;
    }
}

TEST(ParseScript, KeepsLineNumbersAndSkipsBlanks) {
    auto r =
        parseScript("# setup\n\nboot\n  frames 3  # wait\nexpect pref coins 5\n", allCommands());
    // Has to be an ASSERT, because the lines below index into the parsed script.
    ASSERT_FALSE(r.error) << r.error->reason;
    ASSERT_EQ(r.script.lines.size(), 3u);
    EXPECT_EQ(r.script.lines[0].number, 3);
    EXPECT_EQ(r.script.lines[1].number, 4);
    // The source text loses its indentation but keeps its trailing comment.
    EXPECT_EQ(r.script.lines[1].source, "frames 3  # wait");
    // Both words belong to the command name, which leaves coins and 5 as the two arguments.
    EXPECT_EQ(r.script.lines[2].command->name, "expect pref");
    ASSERT_EQ(r.script.lines[2].args.size(), 2u);
    EXPECT_EQ(r.script.lines[2].args[0].text, "coins");
}

TEST(ParseScript, ReportsTheFirstMalformedLine) {
    struct Case {
        const char* text;
        int line;
        const char* reasonPart;
    };
    // Arguments are checked while parsing, without an engine. The reason depends on how far a line
    // gets: "many" is no whole number, while -1 is one but falls outside the range. For expect,
    // the unknown name is quoted with both words.
    const Case cases[] = {
        {"boot\nfly away\n", 2, "unknown command \"fly\""},
        {"boot\nexpect sky blue\n", 2, "unknown command \"expect sky\""},
        {"frames\n", 1, "expected N"},
        {"frames many\n", 1, "whole number"},
        {"frames -1\n", 1, "between"},
        {"seconds 1.5 2\n", 1, "expected SECONDS"},
        {"boot now\n", 1, "no arguments"},
        {"pref set bool k 1\n", 1, "int|float|string"},
        {"pref set int k 1.5\n", 1, "whole number"},
        {"\n\nexpect text \"open\n", 3, "unterminated"},
        {"clock set \"2026-13-01 00:00:00\"\n", 1, "YYYY-MM-DD"},
        {"dump everything\n", 1, "prefs|tree"},
        {"print Canvas//Next\n", 1, "empty name"},
        {"print Canvas/#x\n", 1, "child index"},
        {"print @NoSuchType\n", 1, "unknown component type"},
        {"call Canvas/Play Click\n", 1, "PATH:Type"},
        {"set @X.y[ z 1\n", 1, "']'"},
        {"expect timescale fast\n", 1, "number"},
        {"\"boot\"\n", 1, "unknown command"},
    };
    for (const Case& c : cases) {
        auto r = parseScript(c.text, allCommands());
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_EQ(r.error->line, c.line) << c.text;
        // Matches a fragment, so the rest of the message can be reworded without touching the
        // table.
        EXPECT_NE(r.error->reason.find(c.reasonPart), std::string::npos)
            << c.text << " -> " << r.error->reason;
    }
}
