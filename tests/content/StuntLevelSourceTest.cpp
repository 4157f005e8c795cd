// Which stunt level the TK gameplay scene builds: the one the saved game selects, or a level
// chosen for the scene with its own recipe, played at its place in the level list until the
// choice is cleared.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/tk/StuntLevelSource.h"
#include "content/tk/StuntPilot.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"

using namespace sd;

TEST(StuntLevelSource, TheSavedGameSelectsTheLevelTheRunControllerPlays) {
    struct Case {
        int modes, stuntLevels, index;
    } cases[] = {
        {1, 4, 4},    // stunt mode: the stored level
        {3, 4, 30},   // endless mode: the endless track whatever is stored
        {1, -3, 0},   // a stored level out of range is read as the run controller repairs it
        {1, 45, 29},  // past the last level with a finish
        {9, 45, 29},  // an unknown mode plays stunt levels
    };
    for (const Case& c : cases) {
        auto prefs = PreferenceStore::inMemory();
        prefs->setInt("modes", c.modes);
        prefs->setInt("stuntLevels", c.stuntLevels);
        const content::StuntLevelSource s = content::savedStuntLevel(*prefs);
        EXPECT_EQ(s, content::builtInStuntLevel(c.index))
            << "modes " << c.modes << ", stuntLevels " << c.stuntLevels;
        EXPECT_EQ(s.key, "Level " + std::to_string(c.index + 1));
        EXPECT_EQ(s.endless, c.index == 30);
        // Reading does not write the repaired value back: the run controller does that.
        EXPECT_EQ(prefs->getInt("stuntLevels"), c.stuntLevels);
    }
}

namespace {
std::string levelTitle(Engine& engine) {
    GameObject* title = engine.find("Canvas/HUD/LevelTitle/Text");
    return title ? title->getComponent<Text>()->text : "";
}
}  // namespace

TEST(StuntLevelSource, AChosenRecipeIsPlayedAtItsPlaceAgainOnRestartUntilCleared) {
    Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 5);
    // A short straight with three coins, played in the first level's place.
    content::chooseStuntLevel(engine, {0, "S80 C3 S80", false, "track:straight"});
    for (int load = 0; load < 2; ++load) {
        engine.loadScene("TK_Gameplay");
        engine.frame();
        EXPECT_EQ(levelTitle(engine), "Level 1") << "load " << load;
        const content::StuntRunResult r = content::driveStuntLevel(engine);
        EXPECT_TRUE(r.completed) << "load " << load;
        EXPECT_EQ(r.coins, 3) << "load " << load;
        engine.prefs().setInt("stuntLevels", 5);
    }
    content::clearStuntLevelChoice(engine);
    engine.loadScene("TK_Gameplay");
    engine.frame();
    EXPECT_EQ(levelTitle(engine), "Level 6");
    ASSERT_NE(Custom::instance.get(), nullptr);
    EXPECT_EQ(Custom::instance->stuntLevels, 5);
}

TEST(StuntLevelSource, APlaceOutsideTheListIsPlayedInTheNearestPlace) {
    Engine engine;
    content::chooseStuntLevel(engine, {40, "S80", false, "track:far"});
    ASSERT_TRUE(content::chosenStuntLevel(engine));
    EXPECT_EQ(content::chosenStuntLevel(engine)->index, 30);
    content::chooseStuntLevel(engine, {-2, "S80", false, "track:near"});
    EXPECT_EQ(content::chosenStuntLevel(engine)->index, 0);
}
