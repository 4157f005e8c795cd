// Car, ad and analytics commands: what they check before the run and how they report.
#include <gtest/gtest.h>

#include <sstream>

#include "Fixture.h"
#include "app/Commands.h"
#include "app/ScenarioRunner.h"
#include "content/Content.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

using namespace app;

namespace {
// Runs the text against the full command table in the caller's world, which can be set up
// beforehand and inspected afterwards. The printed report replaces whatever output held.
RunSummary run(fixture::World& w, const char* text, std::string& output) {
    auto parsed = parseScript(text, allCommands());
    // ASSERT_ macros need a void function, so a parse error is only recorded here and the run
    // still goes ahead. The streamed part, which dereferences error, is evaluated only when the
    // check fails.
    EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->reason;
    sd::LogCapture log;
    std::ostringstream out;
    RunSummary s = runScript(w.engine, parsed.script, log, out);
    output = out.str();
    return s;
}
}  // namespace

TEST(DriveCommands, PlaceAndLocateObjects) {
    fixture::World w;
    std::string out;
    RunSummary s = run(w, R"(teleport "Garage/Spot A" 10 0 -5 90
expect near @Garage.levels[0].spawn 10 0 -5 0.01
expect near "Garage/Spot A" 0 0 0 1
teleport Canvas/Missing 1 2 3
expect speed >= 0
drive 1 0 0.5
autopilot 5
)",
                       out);
    // The pass is the first near check. The five failures are the second near check (the spot is
    // about 11.2 from the origin, beyond the radius of 1), the missing object, and the three
    // commands that need a current car. The successful teleport adds to neither count, and a
    // failure does not stop later commands.
    EXPECT_EQ(s.passed, 1) << out;
    EXPECT_EQ(s.failed, 5) << out;
    EXPECT_NE(out.find("expected: within 1 of (0, 0, 0)"), std::string::npos) << out;
    EXPECT_NE(out.find("found:    no current car"), std::string::npos) << out;
    EXPECT_NE(out.find("there is no current car to drive"), std::string::npos) << out;
    sd::Vec3 yawed = w.engine.find("Garage/Spot A")->transform().eulerAngles();
    EXPECT_NEAR(yawed.y, 90, 1e-3);
}

TEST(AdCommands, EventsAreFoundByExactName) {
    fixture::World w;
    w.engine.service<sd::Analytics>().report("StuntStart1");
    std::string out;
    RunSummary s =
        run(w,
            "expect event StuntStart1\nexpect event StuntStart\nexpect no-event freemode\n"
            "expect no-event StuntStart1\nexpect ad shown interstitial 0\n",
            out);
    // Passing are StuntStart1, the absent freemode and the zero interstitials. StuntStart fails
    // although it is a prefix of the reported name, and no-event StuntStart1 fails because that
    // event was reported.
    EXPECT_EQ(s.passed, 3) << out;
    EXPECT_EQ(s.failed, 2) << out;
    EXPECT_NE(out.find("StuntStart1"), std::string::npos);
}

TEST(DriveAndAdCommands, ArgumentsAreCheckedBeforeTheRun) {
    // Only the parser runs here, with no engine, so a line has to be refused on its arguments
    // alone: out of range, zero duration, missing, surplus or not a known word.
    for (const char* line :
         {"drive 2 0 1", "drive 1 0 0", "drive 1 0 1 brake", "autopilot Route 5 6",
          "autopilot Route x", "teleport Car 1 2", "expect speed == 5", "expect near Car 1 2 3 -1",
          "ad fill tertiary banner on", "ad fill primary billboard on", "ad next primary won",
          "ad error", "expect ad shown poster 1", "expect event"}) {
        auto r = parseScript(line, allCommands());
        EXPECT_TRUE(r.error) << line;
    }
    // Names such as Route and Car are accepted without any world to look them up in; a missing
    // object shows up only when the command runs.
    for (const char* line : {"drive -1 0.5 2 handbrake", "autopilot", "autopilot 30",
                             "autopilot Route", "autopilot \"Route A\" 60", "teleport Car 1 2 3 45",
                             "expect speed > 100", "ad fill primary banner off",
                             "ad next secondary skipped", "expect event \"Valid SDK\""}) {
        auto r = parseScript(line, allCommands());
        EXPECT_FALSE(r.error) << line << ": " << r.error->reason;
    }
}

// The autopilot says how its drive ended: the level's finish (also where a stop volume holds
// the car short of the route's last point, as on the classic levels), a failed run, or the
// timeout.
TEST(DriveCommands, AutopilotTellsTheEndFromTheTimeout) {
    struct Case {
        const char* scene;
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {"TK_Gameplay", "autopilot 60\n", "autopilot reached the end after"},  // stunt level 1
        {"TK_Gameplay", "autopilot 3\n", "autopilot stopped at the timeout after 3"},
        {"TK_Gameplay",
         "set @GameTriggers respawn 0\nteleport \"Corolla(Clone)\" 0 30 60\nautopilot 30\n",
         "autopilot stopped: the run failed after"},
        {"GamePlay", "autopilot 120\n", "autopilot reached the end after"},  // classic level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        sd::Engine engine;
        // Each case gets its own engine and empty saved game, so no result carries over to the
        // next.
        engine.setPrefs(sd::PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("Mode", 1);
        engine.loadScene(c.scene);
        // Autopilot needs a current car, so the scene plays for six seconds before the script and
        // its timeout begin.
        engine.runSeconds(6.0);
        auto parsed = parseScript(c.script, allCommands());
        ASSERT_FALSE(parsed.error);
        sd::LogCapture log;
        std::ostringstream out;
        RunSummary s = runScript(engine, parsed.script, log, out);
        // A timeout or a failed run is reported in the text but does not count as a failed
        // command.
        EXPECT_EQ(s.failed, 0) << out.str();
        EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
    }
}
