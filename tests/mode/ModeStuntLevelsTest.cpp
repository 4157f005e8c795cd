// The stunt levels of the mode scene: each one played in the real "Gameplay" scene from its
// intro to the complete dialogue, with the autopilot on the level's route.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/mode/GameplayScene.h"
#include "content/tk/StuntPilot.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"

using namespace sd;

class ModeStuntLevel : public ::testing::TestWithParam<int> {};

TEST_P(ModeStuntLevel, AutopilotFinishesAndTheClearOpensTheNext) {
    const int index = GetParam();
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    auto& prefs = engine.prefs();
    prefs.setInt("mode", 4);
    prefs.setInt("stuntLevels", index);
    prefs.setInt("unlockedStuntLevel", index);
    engine.loadScene("Gameplay");
    engine.frame();
    engine.frame();  // the controller has started: the car is out and the intro shows
    Gamplay* game = Gamplay::instance.get();
    ASSERT_NE(game, nullptr);
    content::StuntRunScreens screens{
        game->LevelCompleteDialogue, game->LevelFailDG, {}, [ref = sd::Ref<Gamplay>(game)] {
            return ref ? ref->stuntTimer.get() : nullptr;
        }};
    content::StuntRunResult r = content::driveStuntLevel(engine, screens);
    EXPECT_TRUE(r.completed) << "level " << index + 1 << " not completed in " << r.seconds
                             << " s; stopped before route point " << r.stoppedAt;
    // Progress stops once the 21st level's clear opened the last one.
    const bool pays = index <= 20;
    EXPECT_EQ(prefs.getInt("GoldAmount"), pays ? 300 : 0) << "level " << index + 1;
    EXPECT_EQ(prefs.getInt("unlockedStuntLevel"), pays ? index + 1 : index)
        << "level " << index + 1;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ModeStuntLevel, ::testing::Range(0, content::kModeStuntLevels));
