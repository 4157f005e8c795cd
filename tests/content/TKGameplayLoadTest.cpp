// A load of the TK gameplay scene builds only what it plays: the stunt level, the car and the
// drift track the saved game selects, and the free-roam map only for car attack and the test
// drive. Every other entry of the level, car and drift lists is an empty template under the
// entry's own name, and one played after all (a choice changed after the load) is built then.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "content/tk/StuntPilot.h"
#include "content/tk/TKGameplay.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"
#include "play/TK_GameController.h"
#include "play/TemplateList.h"

using namespace sd;

namespace {

// The indices of LIST's real templates; every entry must be there, a stand-in empty.
std::vector<int> builtEntries(const std::vector<Ref<GameObject>>& list) {
    std::vector<int> built;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            ADD_FAILURE() << "entry " << i << " is missing";
        } else if (tk::isStandIn(*list[i])) {
            EXPECT_EQ(list[i]->childCount(), 0u) << list[i]->name;
        } else {
            EXPECT_GT(list[i]->childCount(), 0u) << list[i]->name;
            built.push_back(static_cast<int>(i));
        }
    }
    return built;
}

std::vector<int> upTo(int n) {
    std::vector<int> all;
    for (int i = 0; i < n; ++i) all.push_back(i);
    return all;
}

void loadTK(Engine& engine, int modes, int stuntLevels, int carnum, bool whole = false) {
    content::registerScenes(engine);
    content::buildWholeTKGameplay(engine, whole);
    engine.prefs().setInt("modes", modes);
    engine.prefs().setInt("stuntLevels", stuntLevels);
    engine.prefs().setInt("carnum", carnum);
    engine.loadScene("TK_Gameplay");
}

}  // namespace

TEST(TKGameplayLoad, OnlyTheLevelTheCarAndTheEnvironmentOfTheRunAreBuilt) {
    struct Case {
        int modes, stuntLevels, carnum;
        std::vector<int> levels, drift;
        bool freeRoam;
        bool whole = false;
        std::vector<int> cars = {};  // only CARNUM unless given
    } cases[] = {
        {1, 4, 2, {4}, {}, false},     // a stunt level
        {1, 50, 12, {29}, {}, false},  // stored values out of range: as the controllers repair them
        {3, 4, 0, {30}, {}, false},    // endless mode plays the endless track
        {2, 4, 5, {}, {}, true},       // car attack: the free-roam map, no stunt level
        {4, 4, 9, {}, {}, true},       // test drive
        {6, 4, 1, {}, {1}, false},     // drift track B
        // The whole scene, built for the benchmark that compares a load with it.
        {1, 4, 2, upTo(31), upTo(3), true, true, upTo(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modes " << c.modes << ", stuntLevels " << c.stuntLevels
                                        << ", carnum " << c.carnum);
        Engine engine;
        loadTK(engine, c.modes, c.stuntLevels, c.carnum, c.whole);
        Custom* run = engine.findObjectOfType<Custom>();
        TK_GameController* gc = engine.findObjectOfType<TK_GameController>();
        ASSERT_TRUE(run && gc);
        ASSERT_EQ(run->Levels.size(), 31u);
        ASSERT_EQ(gc->players.size(), 10u);
        ASSERT_EQ(run->driftenvironments.size(), 3u);
        EXPECT_EQ(builtEntries(run->Levels), c.levels);
        EXPECT_EQ(builtEntries(gc->players),
                  c.cars.empty() ? std::vector<int>{c.carnum < 10 ? c.carnum : 0} : c.cars);
        EXPECT_EQ(builtEntries(run->driftenvironments), c.drift);
        // The entries keep their names, so whatever reads a list finds what it names.
        for (size_t i = 0; i < run->Levels.size(); ++i)
            EXPECT_EQ(run->Levels[i]->name, "Level " + std::to_string(i + 1));
        EXPECT_EQ(run->driftenvironments[1]->name, "DriftTrack B");
        EXPECT_EQ(engine.find("FreeRoam/Ground") != nullptr, c.freeRoam);
        // The start points of car attack and the test drive are there in every mode.
        EXPECT_TRUE(run->car_pos && run->carpos_1);
        engine.frame();
        if (c.modes == 1 || c.modes == 3) {
            EXPECT_NE(engine.find("Level " + std::to_string(run->stuntLevels + 1) + "(Clone)"),
                      nullptr);
            EXPECT_EQ(run->stuntLevels, c.modes == 3 ? 30 : std::min(c.stuntLevels, 29));
        }
        ASSERT_TRUE(run->My_corolla_car);
        EXPECT_NE(run->My_corolla_car->getComponent<CarController>(), nullptr);
    }
}

TEST(TKGameplayLoad, ALevelOrCarChosenAfterTheLoadIsBuiltWhenItIsPlayed) {
    Engine engine;
    loadTK(engine, 1, 0, 0);
    // Chosen after the scene was built for level 1 and car 0.
    engine.prefs().setInt("stuntLevels", 3);
    engine.prefs().setInt("carnum", 2);
    engine.frame();
    Custom* run = Custom::instance.get();
    ASSERT_NE(run, nullptr);
    GameObject* title = engine.find("Canvas/HUD/LevelTitle/Text");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Text>()->text, "Level 4");
    ASSERT_TRUE(run->My_corolla_car);
    EXPECT_EQ(run->My_corolla_car->name, TK_GameController::instance->players[2]->name + "(Clone)");
    const content::StuntRunResult r = content::driveStuntLevel(engine);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(engine.prefs().getInt("stuntLevels"), 4);
}

TEST(TKGameplayLoad, ADriftTrackChosenAfterTheLoadIsBuiltWhenItIsDriven) {
    Engine engine;
    loadTK(engine, 1, 0, 0);
    engine.prefs().setInt("modes", 7);
    engine.frame();
    Custom* run = Custom::instance.get();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->currentdriftenv);
    EXPECT_EQ(run->currentdriftenv->name, "DriftTrack C(Clone)");
    ASSERT_TRUE(run->carpos_1 && run->My_corolla_car);
    // The car stands at the track's start point, child 0 of the track.
    EXPECT_EQ(run->carpos_1.get(), run->currentdriftenv->child(0));
    EXPECT_LT(distance(run->My_corolla_car->transform().position(),
                       run->carpos_1->transform().position()),
              1.0f);
}
