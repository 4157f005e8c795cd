// Whole scripts run against the fixture scene: results, counting and the report.
#include <gtest/gtest.h>

#include <sstream>

#include "Fixture.h"
#include "app/Commands.h"
#include "app/ScenarioRunner.h"
#include "platform/base/Log.h"

using namespace app;

namespace {

// Pairs the counts runScript returns with the text it wrote, so a test can check that the two
// agree.
struct RunResult {
    RunSummary summary;
    std::string output;
    std::string lastLine() const {
        // Trailing newlines are stripped from a copy; otherwise the text after the last newline
        // would be empty. The empty check comes first because back() on an empty string is
        // undefined.
        std::string s = output;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        // With no newline left, rfind gives npos, and npos + 1 wraps to 0, so a one-line output is
        // returned whole.
        return s.substr(s.rfind('\n') + 1);
    }
};

// Parses TEXT against the full command set and runs it in W, which keeps the changes, so a test
// can inspect the world afterwards. A parse error fails the test but does not stop here: ASSERT
// needs a void function, and this one returns a value.
RunResult run(fixture::World& w, const char* text) {
    auto parsed = parseScript(text, allCommands(), "test");
    // The message is evaluated only when the check fails, so the error is dereferenced only when
    // there is one.
    EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->reason;
    // The capture must exist before the script runs, since it is what the script's log
    // expectations are checked against.
    sd::LogCapture log;
    std::ostringstream out;
    RunResult r;
    r.summary = runScript(w.engine, parsed.script, log, out);
    r.output = out.str();
    return r;
}

}  // namespace

TEST(Runner, PassingScriptReportsAndSucceeds) {
    fixture::World w;
    RunResult r = run(w, R"(
expect scene Fixture
expect active Canvas/Shop
expect inactive "Canvas/Level Complete/Next"
expect missing Canvas/Back
expect field @Garage coins 0
set @Garage coins 5
call @Garage AddCoins 3
expect field @Garage coins 8
call @Garage Rename "Big Garage"
expect field @Garage title "Big Garage"
set @Garage gear Drive
expect field @Garage gear Drive
expect field @Garage gear 1
set @Garage offset (1,2,3)
expect field @Garage offset (1,2,3.00001)
expect field @Garage levels[0].spawn "Garage/Spot A"
set @Garage levels[1].spawn Garage/#1
expect field @Garage levels[1].spawn "Garage/Spot B"
set @Garage door none
expect field @Garage door none
set Canvas/Shop:Door enabled false
expect field Canvas/Shop:Door enabled false
pref set string UnlockedPlayer1 Purchased
expect pref UnlockedPlayer1 Purchased
pref set float volume 0.5
expect pref volume 0.50001
pref delete volume
expect pref volume absent
frames 2
seconds 0.5
expect timescale 1
scene Other
expect scene Other
expect missing Canvas
)");
    EXPECT_TRUE(r.summary.ok()) << r.output;
    // Only expect lines count as passed; set, call, pref, frames and scene lines that succeed add
    // nothing. The offset and volume checks pass although they differ by 0.00001, so floats
    // compare with a tolerance.
    EXPECT_EQ(r.summary.passed, 20);
    EXPECT_EQ(r.lastLine(), "20 passed, 0 failed");
    EXPECT_NE(r.output.find("line 2: expect scene Fixture"), std::string::npos);
}

TEST(Runner, FailedExpectsAreReportedAndTheRunGoesOn) {
    fixture::World w;
    RunResult r = run(w, R"(expect field @Garage coins 1
expect active "Canvas/Level Complete"
expect pref coins 5
expect scene Other
set @Garage coins 1
expect field @Garage coins 1
)");
    EXPECT_FALSE(r.summary.ok());
    EXPECT_EQ(r.summary.passed, 1);
    // The first four lines fail: coins is still 0, the panel is inactive, the pref is absent and
    // the scene is Fixture. The set after them still runs, which lets the last expect pass.
    EXPECT_EQ(r.summary.failed, 4);
    EXPECT_EQ(r.lastLine(), "1 passed, 4 failed");
    EXPECT_NE(r.output.find(
                  "FAILED line 1: expect field @Garage coins 1\n    expected: 1\n    found:    0"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("expected: active\n    found:    inactive"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("found:    absent"), std::string::npos) << r.output;
}

TEST(Runner, LinesThatCannotRunCountAsFailures) {
    fixture::World w;
    RunResult r = run(w, R"(call @Garage Fail
set @Garage coins "many"
call Garage/Back:Garage Open
set @Garage levels[4].coinReward 1
scene Nowhere
call @Garage Open
expect field @Garage open true
)");
    // Everything up to "scene Nowhere" parses but fails when run, and each such line adds one
    // failure though none is an expect. The quoted "many" gets past the parser, unlike the bare 5x
    // in the static checks below.
    EXPECT_EQ(r.summary.failed, 5) << r.output;
    EXPECT_EQ(r.summary.passed, 1);
    EXPECT_EQ(w.garage().calls, 1);
    EXPECT_NE(r.output.find("Garage.Fail failed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("has no child \"Back\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("not in the build list"), std::string::npos) << r.output;
}

TEST(Runner, AScriptLineIsShownWholeOnOneLine) {
    // A NUL or an escape sequence in a line is written out, not cut off or sent to the terminal.
    fixture::World w;
    // The length is given because the text holds a NUL: built from the pointer alone, the string
    // would end after the a. The 16 bytes include the final newline.
    const std::string text("print \"a\0b\x1b[2J\"\n", 16);
    auto parsed = parseScript(text, allCommands(), "test");
    ASSERT_FALSE(parsed.error);
    sd::LogCapture log;
    std::ostringstream out;
    runScript(w.engine, parsed.script, log, out);
    EXPECT_NE(out.str().find("line 1: print \"a\\0b\\x1b[2J\"\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("no root object \"a\\0b\\x1b[2J\""), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find('\0'), std::string::npos);
}

// These mistakes are found by parseScript alone, with no world built, so a script with a typo is
// rejected before any of its lines run.
TEST(Runner, StaticChecksCatchUnknownFieldsAndOperations) {
    struct Case {
        const char* line;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"call @Garage Close", "no operation \"Close\""},
        {"call @Garage Open 1", "takes no argument"},
        {"call @Garage AddCoins", "takes an argument"},
        {"set @Garage money 1", "no field \"money\""},
        {"expect field Canvas/Shop:Door height 1", "no field \"height\""},
        {"set @Garage coins 5x", "is not a value"},
        {"expect pref coins", "KEY VALUE|absent"},
        // @Type.FIELD leads through a reference; anything else is a typo, not a missing object.
        {"expect missing @Garage.coins", "Garage.coins is an int, not a reference"},
        {"print @Garage.levels[0]", "is a record, not a reference"},
        {"expect field @Garage.levels coinReward 1", "is a list of record, not a reference"},
        {"expect active @Garage.enabled", "is a bool, not a reference"},
    };
    for (const Case& c : cases) {
        auto r = parseScript(c.line, allCommands());
        // Must be an ASSERT, as the next check dereferences the error.
        ASSERT_TRUE(r.error) << c.line;
        EXPECT_NE(r.error->reason.find(c.reasonPart), std::string::npos)
            << c.line << " -> " << r.error->reason;
    }
}

TEST(Runner, BootStartsFreshAtTheFirstScene) {
    fixture::World w;
    // An object kept across scene loads and a stopped clock both outlast an ordinary scene change,
    // so their reset shows that boot does more than load the first scene.
    sd::GameObject& keeper = w.engine.activeScene()->create("Keeper");
    w.engine.dontDestroyOnLoad(keeper);
    w.engine.time().timeScale = 0;
    RunResult r = run(w,
                      "scene Other\nexpect scene Other\nboot\nexpect scene Fixture\nexpect missing "
                      "Keeper\nexpect timescale 1\n");
    EXPECT_TRUE(r.summary.ok()) << r.output;
}

TEST(Runner, ExpectLogSeesLinesLoggedDuringTheRun) {
    fixture::World w;
    auto parsed = parseScript("call @Garage Fail\nexpect log \"jammed\"\nexpect log \"smooth\"\n",
                              allCommands());
    ASSERT_FALSE(parsed.error);
    sd::LogCapture log;
    std::ostringstream out;
    RunSummary s = runScript(w.engine, parsed.script, log, out);
    EXPECT_EQ(s.passed, 1) << out.str();
    // One failure is the Fail call itself, the other the search for "smooth". The failed call
    // still logged "jammed", which the first expect finds.
    EXPECT_EQ(s.failed, 2);
}

TEST(Runner, ABareWordIsTextInATextField) {
    fixture::World w;
    RunResult r = run(w, R"(set @Garage title 5
expect field @Garage title "5"
expect field @Garage title 5
set @Garage title Depot
expect field @Garage title Depot
expect field @Garage title 5
)");
    EXPECT_EQ(w.garage().title, "Depot");
    // Bare 5 and quoted "5" both match the text 5. After the title becomes Depot, the last expect
    // for 5 is the one failure.
    EXPECT_EQ(r.summary.passed, 3) << r.output;
    EXPECT_EQ(r.summary.failed, 1) << r.output;
    EXPECT_NE(r.output.find("expected: 5\n    found:    \"Depot\""), std::string::npos) << r.output;
}

TEST(Runner, NumericFieldsCompareAndShowHideSetTheActiveFlag) {
    fixture::World w;
    RunResult r = run(w, R"(set @Garage coins 7
set @Garage speed 2.5
expect field @Garage coins > 6
expect field @Garage coins >= 7
expect field @Garage coins < 7
expect field @Garage speed <= 2.5
expect field @Garage speed > 2.5
expect field @Garage title > 1
show "Canvas/Level Complete"
expect active "Canvas/Level Complete/Next"
hide Canvas/Shop
expect inactive Canvas/Shop
show Canvas/Nowhere
)");
    // Passed: coins > 6, coins >= 7, speed <= 2.5, and the two active-state checks. Next, inactive
    // at the start, turns active once its parent is shown.
    EXPECT_EQ(r.summary.passed, 5) << r.output;
    // Failed: coins < 7, speed > 2.5, the ordering on the text field title, and the show of an
    // object that does not exist.
    EXPECT_EQ(r.summary.failed, 4) << r.output;
    EXPECT_NE(r.output.find("FAILED line 5: expect field @Garage coins < 7\n    expected: < 7\n    found:    7"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("not a number"), std::string::npos) << r.output;

    // A misspelt operator, or an ordering against something that is not a number, is refused while
    // parsing instead of counting as a failed expect.
    auto parsed = parseScript("expect field @Garage coins => 3\n", allCommands(), "test");
    ASSERT_TRUE(parsed.error);
    parsed = parseScript("expect field @Garage coins > many\n", allCommands(), "test");
    ASSERT_TRUE(parsed.error);
}
