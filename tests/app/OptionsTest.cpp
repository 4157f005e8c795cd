// The command line and the choice of data folder and front end.
#include <gtest/gtest.h>

#include <map>

#include "app/DataFolder.h"
#include "app/FrontEnd.h"
#include "app/Options.h"

using namespace app;

namespace {
// Copies the list into a vector that lives for the duration of the call, so that a test can write
// its arguments in braces.
CommandLine parse(std::initializer_list<std::string_view> args) {
    std::vector<std::string_view> v(args);
    return parseCommandLine(v);
}
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
    // Mixes the two ways to give a value, as the next argument or after an equals sign. The seed
    // is the largest 64-bit unsigned value, 2^64 - 1, which must be read without loss. The
    // rejected cases below include the number one above it.
    auto cl = parse({"--headless", "--script", "a.sd", "--data-dir=/tmp/x", "--seed",
                     "18446744073709551615", "--fps", "30", "--log-level", "info", "--fresh",
                     "--no-analytics", "--scene", "TK_Gameplay"});
    ASSERT_FALSE(cl.error) << *cl.error;
    const Options& o = cl.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, std::filesystem::path("a.sd"));
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.logLevel, sd::LogLevel::Info);
    EXPECT_TRUE(o.fresh && o.noAnalytics);
    EXPECT_EQ(o.scene, "TK_Gameplay");

    // An empty command line is valid and leaves the defaults in place.
    auto defaults = parse({});
    ASSERT_FALSE(defaults.error);
    EXPECT_EQ(defaults.options.fps, 60);
    EXPECT_EQ(defaults.options.seed, 0u);
    EXPECT_FALSE(defaults.options.headless);
}

TEST(CommandLine, RejectsBadArguments) {
    // Several rows mark a limit or a dependency. A seed of -1 must not wrap round to a huge
    // number, --headless takes no value, and an empty value after --data-dir= is an error.
    // --screenshot and --frames are each refused without the other, and a frame count of 0 is
    // refused even with both. In the last two rows the word after the option is itself an option
    // and must not be swallowed as its value.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"stray"},
        {"--script"},
        {"--fps", "0"},
        {"--fps", "1001"},
        {"--fps", "sixty"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--log-level", "loud"},
        {"--headless=yes"},
        {"--data-dir="},
        {"--screenshot", "a.png"},
        {"--frames", "10"},
        {"--screenshot", "a.png", "--frames", "0"},
        {"--script", "--fresh"},
        {"--scene", "--headless"},
    };
    for (auto& args : cases) {
        auto cl = parseCommandLine(args);
        std::string shown;
        // Joins the arguments into one text so that a failure shows which row was wrongly
        // accepted.
        for (auto a : args) shown.append(a).push_back(' ');
        EXPECT_TRUE(cl.error) << shown;
    }
}

TEST(CommandLine, AnOptionWhereAValueBelongsIsNamed) {
    // Taking --data-dir as the script's name would leave /tmp/x as a stray argument and a
    // misleading message. The error names both options instead.
    auto cl = parse({"--headless", "--script", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(cl.error);
    EXPECT_EQ(*cl.error, "--script needs a script file, not the option --data-dir");
    // Written with '=', a value may still begin with dashes.
    auto odd = parse({"--script=--odd.sd"});
    ASSERT_FALSE(odd.error) << *odd.error;
    EXPECT_EQ(odd.options.script, std::filesystem::path("--odd.sd"));
}

TEST(DataFolderChoice, FollowsTheOrderOfPrecedence) {
    using Env = std::map<std::string, std::string, std::less<>>;
    // Stands in for the process environment, so the result does not depend on the machine. The
    // returned function keeps its own copy of the map, because several calls below pass a
    // temporary one. The transparent comparison in Env allows the search by string_view.
    auto lookup = [](const Env& env) -> EnvLookup {
        return [env](std::string_view name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
    };
    const Env all = {{"STUNTDRIVE_DATA", "/sd"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    // The command line wins over all three variables, and STUNTDRIVE_DATA comes next. Both are
    // used as they stand, while the two general locations get a folder for the game appended.
    EXPECT_EQ(chooseDataFolder(std::filesystem::path("/cli"), lookup(all)).path, "/cli");
    EXPECT_EQ(chooseDataFolder(std::nullopt, lookup(all)).path, "/sd");
    // A variable that is set but empty counts as unset, so the choice moves on to XDG_DATA_HOME.
    EXPECT_EQ(
        chooseDataFolder(std::nullopt, lookup({{"STUNTDRIVE_DATA", ""}, {"XDG_DATA_HOME", "/xdg"}}))
            .path,
        "/xdg/stuntdrive");
    EXPECT_EQ(chooseDataFolder(std::nullopt, lookup({{"HOME", "/home/p"}})).path,
              "/home/p/.local/share/stuntdrive");
    // With nothing to go by, the result is an error and not a guessed folder.
    EXPECT_TRUE(chooseDataFolder(std::nullopt, lookup({})).error);
}

TEST(FrontEndChoice, HeadlessUnlessAWindowCanShow) {
    Options o;
    // With the first flag false the choice is quietly headless. With the first true and the second
    // false it is WindowMissing, a separate answer that lets the caller treat this differently
    // from a headless run.
    EXPECT_EQ(chooseFrontEnd(o, false, true), FrontEndChoice::Headless);
    EXPECT_EQ(chooseFrontEnd(o, true, true), FrontEndChoice::Window);
    EXPECT_EQ(chooseFrontEnd(o, true, false), FrontEndChoice::WindowMissing);
    o.headless = true;
    EXPECT_EQ(chooseFrontEnd(o, true, true), FrontEndChoice::Headless);
    o.headless = false;
    // A script runs headless even where a window is possible and --headless was not given.
    o.script = "a.sd";
    EXPECT_EQ(chooseFrontEnd(o, true, true), FrontEndChoice::Headless);
    // A replay shows in the window where there is one.
    o.script.reset();
    // The script was cleared first because the same options object is reused, and a script left
    // set could decide the choice instead of the replay. Without the first flag a replay falls
    // back to headless.
    o.replay = "run.sdrp";
    EXPECT_EQ(chooseFrontEnd(o, true, true), FrontEndChoice::Window);
    EXPECT_EQ(chooseFrontEnd(o, false, true), FrontEndChoice::Headless);
}
