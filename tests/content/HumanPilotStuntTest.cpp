// The stunt levels played by the human-model pilot: keys only, 200 ms late, no more than ten
// changes of the keys a second. The first ten levels it finishes without a fall; the later
// ones within the respawns a level gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/tk/EndlessTrack.h"
#include "content/tk/StuntPilot.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

class HumanStuntLevel : public ::testing::TestWithParam<int> {};

TEST_P(HumanStuntLevel, APersonWithKeysFinishesTheLevel) {
    const int index = GetParam();
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", index);
    engine.loadScene("TK_Gameplay");
    // What reaches the car's controls: keys only, changed at most ten times a second of game
    // time (the pilot presses before a frame; the frame's start is when it pressed).
    const RawCarControls& keys = engine.service<CarSystem>().controls;
    RawCarControls held;
    double frameStart = engine.time().time, lastChange = -1, closest = 1e9;
    bool onlyKeys = true;
    content::StuntRunOptions o;
    o.human = true;
    o.eachFrame = [&] {
        const double now = std::exchange(frameStart, engine.time().time);
        for (float k : {keys.keyThrottle, keys.keyBrake, keys.keySteer})
            onlyKeys = onlyKeys && (k == 0 || std::fabs(k) == 1);
        if (keys.keyThrottle == held.keyThrottle && keys.keyBrake == held.keyBrake &&
            keys.keySteer == held.keySteer)
            return;
        held = keys;
        if (lastChange >= 0) closest = std::min(closest, now - lastChange);
        lastChange = now;
    };
    content::StuntRunResult r = content::driveStuntLevel(engine, o);
    EXPECT_TRUE(r.completed) << "level " << index + 1 << (r.failed ? " failed" : " timed out")
                             << " after " << r.seconds << " s with " << r.respawns
                             << " respawns; stopped before route point " << r.stoppedAt;
    if (index < 10) {
        EXPECT_EQ(r.respawns, 0) << "level " << index + 1
                                 << " needed a respawn, first before route point " << r.firstFall;
    }
    EXPECT_TRUE(onlyKeys) << "level " << index + 1 << ": a control between off and full";
    EXPECT_GE(closest, 0.1 - 1e-4)
        << "level " << index + 1 << ": two key changes within a tenth of a second";
    EXPECT_GT(r.keyChanges, 10) << "level " << index + 1 << ": hardly steered at all";
}

INSTANTIATE_TEST_SUITE_P(Levels1To30, HumanStuntLevel, ::testing::Range(0, 30));

// The same level played twice presses the same keys at the same moments and ends the same.
TEST(HumanStuntRun, TwoRunsOfALevelAreTheSame) {
    struct Run {
        std::vector<std::pair<double, float>> steering;
        content::StuntRunResult result;
    };
    auto play = [] {
        Run run;
        Engine engine;
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", 3);
        engine.loadScene("TK_Gameplay");
        const RawCarControls& keys = engine.service<CarSystem>().controls;
        content::StuntRunOptions o;
        o.human = true;
        o.eachFrame = [&] {
            if (run.steering.empty() || run.steering.back().second != keys.keySteer)
                run.steering.emplace_back(engine.time().time, keys.keySteer);
        };
        run.result = content::driveStuntLevel(engine, o);
        return run;
    };
    const Run a = play(), b = play();
    ASSERT_TRUE(a.result.completed);
    EXPECT_GT(a.steering.size(), 10u);
    EXPECT_EQ(a.steering, b.steering);
    EXPECT_EQ(a.result.seconds, b.result.seconds);
    EXPECT_EQ(a.result.keyChanges, b.result.keyChanges);
}

// On the endless track the road is laid as the car drives: the pilot follows each new stretch
// as it comes, for two minutes without a fall.
TEST(HumanStuntRun, FollowsTheEndlessTrackAsItIsLaid) {
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 3);
    engine.loadScene("TK_Gameplay");
    content::StuntRunOptions o;
    o.human = true;
    o.timeout = 120;
    content::StuntRunResult r = content::driveStuntLevel(engine, o);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.respawns, 0) << "first fell before route point " << r.firstFall;
    EXPECT_GE(r.seconds, 119.0f);
    auto* track = engine.findObjectOfType<EndlessTrack>();
    ASSERT_NE(track, nullptr);
    EXPECT_GE(track->laid, 8) << "the car did not get far";
}
