// The real TK gameplay scene: each stunt level is played from its intro to the complete panel.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "track/GameTriggers.h"

using namespace sd;

namespace {

struct LevelRun {
    bool completed = false;
    int failtime = -1;
    int nextLevel = -1;
    float seconds = 0;
};

LevelRun playStuntLevel(int index) {
    Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", index);
    engine.loadScene("TK_Gameplay");
    engine.runSeconds(6.0);  // the intro holds the car, then releases it
    LevelRun r;
    GameObject* dialog = engine.find("Canvas");
    GameObject* complete = dialog ? dialog->findChild("LevelComplete") : nullptr;
    CarController* car = CarController::current();
    if (!complete || !car) return r;
    auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
    std::vector<Vec3> points = WaypointRoute::declaredRoute(engine)->points();
    pilot.targetSpeed = 60;
    pilot.follow(points, false);
    for (int f = 0; f < 60 * 200 && !complete->activeInHierarchy(); ++f) engine.frame();
    r.completed = complete->activeInHierarchy();
    if (GameTriggers* t = GameTriggers::instance.get()) r.failtime = t->failtime;
    r.nextLevel = engine.prefs().getInt("stuntLevels");
    r.seconds = static_cast<float>(engine.time().time);
    return r;
}

}  // namespace

class TKStuntLevel : public ::testing::TestWithParam<int> {};

TEST_P(TKStuntLevel, AutopilotFinishesWithoutRespawnAndTheNextLevelOpens) {
    int index = GetParam();
    LevelRun r = playStuntLevel(index);
    EXPECT_TRUE(r.completed) << "level " << index + 1 << " did not complete in " << r.seconds << " s";
    EXPECT_EQ(r.failtime, 0) << "level " << index + 1 << " needed a respawn";
    if (index < 29) EXPECT_EQ(r.nextLevel, index + 1);
    else EXPECT_TRUE(r.nextLevel >= 7 && r.nextLevel <= 28);
}

INSTANTIATE_TEST_SUITE_P(Levels1To30, TKStuntLevel, ::testing::Range(0, 30));
