// The real classic scene: the autopilot drives each of the nineteen levels from its start point
// to the level-complete panel, picking up coins on the way; a person at the keys (the
// human-model pilot) finishes the first five.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/HumanPilot.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/GameManager.h"

using namespace sd;

namespace {

// Each run builds its own engine, sends one car along the route the scene declares, and reads the
// panels, the stored cash and the clock when the loop ends. Both parameterised suites go through
// playClassicLevel and differ in the driver: a WaypointAutopilot component that works inside the
// engine's frames, or a HumanPilot that the loop must call itself before each frame. If the scene
// yields no game manager or car, the default result comes back and the completion check fails.
struct LevelRun {
    bool completed = false;
    bool failed = false;
    int cash = 0;
    float seconds = 0;
};

LevelRun playClassicLevel(int index, int car, bool human = false) {
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    // Level and car are passed through the store, so they must be written before the scene loads.
    engine.prefs().setInt("Mode", 1);
    engine.prefs().setInt("LevelSelected", index);
    engine.prefs().setInt("Car", car);
    engine.loadScene("GamePlay");
    engine.runSeconds(1.0);
    LevelRun r;
    GameManager* gm = GameManager::instance.get();
    CarController* driven = CarController::current();
    if (!gm || !driven) return r;
    KeyboardPilotInput keys(engine.service<CarSystem>().controls);
    HumanPilot person(keys);
    if (human) {
        std::vector<PilotWaypoint> route;
        for (Vec3 p : WaypointRoute::declaredRoute(engine)->points()) route.push_back({p, 60});
        person.follow(route, false);
    } else {
        auto& pilot = driven->gameObject().addComponent<WaypointAutopilot>();
        pilot.targetSpeed = 60;
        pilot.follow(WaypointRoute::declaredRoute(engine)->points(), false);
    }
    GameObject* complete = gm->levelCompletePanel.get();
    GameObject* failed = gm->levelFailedPanel.get();
    // The limit is 60 * 240 = 14400 frames, or 240 s at 60 frames a second. If neither panel shows
    // by then, both flags stay false and the test reports a timeout.
    for (int f = 0; f < 60 * 240 && !complete->activeSelf() && !failed->activeSelf(); ++f) {
        if (human) person.drive(engine.time().time, viewOf(*driven));
        engine.frame();
    }
    r.completed = complete->activeSelf();
    r.failed = failed->activeSelf();
    r.cash = engine.prefs().getInt("Cash");
    // Includes the second of settling before a driver took over.
    r.seconds = static_cast<float>(engine.time().time);
    return r;
}

}  // namespace

class ClassicLevel : public ::testing::TestWithParam<int> {};

TEST_P(ClassicLevel, AutopilotReachesTheFinishAndPicksUpCoins) {
    const int index = GetParam();
    LevelRun r = playClassicLevel(index, 0);
    EXPECT_TRUE(r.completed) << "level " << index + 1 << (r.failed ? " failed" : " timed out") << " after "
                             << r.seconds << " s";
    EXPECT_GT(r.cash, 0) << "level " << index + 1 << ": no coin picked up";
    // The store started empty, so this is the run's own total: 150 would pass, 130 would not.
    EXPECT_EQ(r.cash % 50, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels1To19, ClassicLevel, ::testing::Range(0, 19));

class HumanClassicLevel : public ::testing::TestWithParam<int> {};

TEST_P(HumanClassicLevel, APersonWithKeysReachesTheFinish) {
    const int index = GetParam();
    LevelRun r = playClassicLevel(index, 0, true);
    EXPECT_TRUE(r.completed) << "level " << index + 1 << (r.failed ? " failed" : " timed out") << " after "
                             << r.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Levels1To5, HumanClassicLevel, ::testing::Range(0, 5));
