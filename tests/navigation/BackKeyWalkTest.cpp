// The way back from every screen: each case opens one screen of the real game (a menu screen
// or dialogue of the three families, a gameplay mode while driving, paused or on a result
// panel) and presses the back key until the TK main menu shows with no dialogue over it.
// Every press must find a back button (a screen without one is a dead end), and the walk
// must take the number of steps the screens lie apart (a back key that loops or skips a step
// fails).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "frontend/BackKey.h"
#include "frontend/LoadScene.h"
#include "platform/ads/AdSimulation.h"
#include "platform/core/Engine.h"
#include "platform/input/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

using namespace sd;

namespace {

// The real game in an engine of its own, interstitials off so no ad covers a screen.
struct Game {
    Engine engine;
    Game() {
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        auto& ads = engine.service<ads::AdSimulation>();
        for (auto n : {ads::Network::Primary, ads::Network::Secondary})
            ads.setFill(n, ads::Format::Interstitial, false);
        engine.prefs().setInt("PolicyAgreed", 1);
        LoadScene::SceneName.clear();
    }
    ~Game() { LoadScene::SceneName.clear(); }

    void load(const std::string& scene) {
        content::prepareDirectStart(engine, scene);
        engine.loadScene(scene);
        engine.runFrames(3);
    }
    // The object at PATH from a loaded root (children may be inactive).
    GameObject& object(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* g = engine.find(path.substr(0, slash));
        if (g && slash != std::string::npos) g = g->findChild(path.substr(slash + 1));
        if (!g) throw std::runtime_error("no object " + path);
        return *g;
    }
    void press(const std::string& path) {
        Button* b = object(path).getComponent<Button>();
        if (!b || !engine.service<UISystem>().click(*b))
            throw std::runtime_error("cannot press " + path);
        engine.runFrames(3);
    }
    void show(const std::string& path) {
        object(path).setActive(true);
        engine.runFrames(2);
    }
    // Game seconds of play (a stunt level's intro lasts 5.5 s).
    void drive(double seconds) { engine.runSeconds(seconds); }

    // The TK main menu with nothing over it: the back key would ask to leave the game.
    bool home() {
        if (engine.activeSceneName() != "TK_MainMenu") return false;
        Button* b = engine.service<BackKey>().target();
        return b && path(b->gameObject()) == "Canvas/Game/Buttons/Exit";
    }
    static std::string path(const GameObject& g) {
        return g.parent() ? path(*g.parent()) + "/" + g.name : g.name;
    }
};

struct Case {
    const char* name;
    std::function<void(Game&)> open;
    int presses;  // back-key presses to the TK main menu
};

// Opens the mode family of "MainMenu" (as after playing it) or the classic family.
void cityMenu(Game& g) {
    g.engine.prefs().setInt("menuFamily", 1);
    g.load("MainMenu");
}
void classicMenu(Game& g) {
    g.engine.prefs().setInt("menuFamily", 2);
    g.load("MainMenu");
}
// TK gameplay in MODES, past the stunt intro.
void tkPlay(Game& g, int modes) {
    g.engine.prefs().setInt("modes", modes);
    g.load("TK_Gameplay");
    g.drive(6);
}
void cityPlay(Game& g, int mode) {
    g.engine.prefs().setInt("menuFamily", 1);
    g.engine.prefs().setInt("mode", mode);
    g.load("Gameplay");
    g.drive(6);
}
void classicPlay(Game& g, const char* scene) {
    g.engine.prefs().setInt("menuFamily", 2);
    g.load(scene);
    g.drive(3);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // ---- The TK family. ---------------------------------------------------------------
        {"TkMainMenuExitDialogue", [](Game& g) { g.load("TK_MainMenu"); g.press("Canvas/Game/Buttons/Exit"); }, 1},
        {"TkMainMenuSettings", [](Game& g) { g.load("TK_MainMenu"); g.press("Canvas/Game/Buttons/Settings"); }, 1},
        {"TkMainMenuShop", [](Game& g) { g.load("TK_MainMenu"); g.press("Canvas/Game/Buttons/Shop"); }, 1},
        {"TkHourlyReward", [](Game& g) { g.load("TK_MainMenu"); g.press("Canvas/Game/HourlyReward"); }, 1},
        {"TkDailyReward", [](Game& g) { g.load("TK_MainMenu"); g.press("Canvas/Game/DailyReward"); }, 1},
        {"TkPromotionWindow", [](Game& g) { g.load("TK_MainMenu"); g.press("Canvas/Game/OurGames"); }, 1},
        {"Garage", [](Game& g) { g.load("TK_PlayerSelection"); }, 1},
        {"GaragePaintAndParts",
         [](Game& g) {
             g.load("TK_PlayerSelection");
             g.press("Canvas/GarageScreen/PaintShop");
         },
         2},
        {"GarageNotEnoughCoins",
         [](Game& g) {
             g.load("TK_PlayerSelection");
             g.press("Canvas/GarageScreen/PaintShop");
             g.show("Canvas/Customization/NotEnoughCoins");
         },
         3},
        {"ModeChoice", [](Game& g) { g.load("TK_LevelSelection"); }, 2},
        {"StuntLevelList",
         [](Game& g) {
             g.load("TK_LevelSelection");
             g.press("Canvas/ModeSelection/Modes/Stunt");
         },
         3},
        {"DriftTrackBrowser",
         [](Game& g) {
             g.load("TK_LevelSelection");
             g.press("Canvas/ModeSelection/DriftModes/Drift");
         },
         3},
        {"StuntIntro", [](Game& g) { g.engine.prefs().setInt("modes", 1); g.load("TK_Gameplay"); }, 3},
        {"StuntLevel", [](Game& g) { tkPlay(g, 1); }, 2},
        {"StuntPaused", [](Game& g) { tkPlay(g, 1); g.press("Canvas/HUD/Pause"); }, 1},
        {"StuntComplete", [](Game& g) { tkPlay(g, 1); g.show("Canvas/LevelComplete"); }, 1},
        {"StuntFailed", [](Game& g) { tkPlay(g, 1); g.show("Canvas/LevelFailed"); }, 1},
        {"StuntContinueOffer", [](Game& g) { tkPlay(g, 1); g.show("Canvas/ContinueOffer"); }, 2},
        {"CarAttack", [](Game& g) { tkPlay(g, 2); }, 2},
        {"EndlessTrack", [](Game& g) { tkPlay(g, 3); }, 2},
        {"EndlessConquered", [](Game& g) { tkPlay(g, 3); g.show("Canvas/InfiniteComplete"); }, 1},
        {"TestDrive", [](Game& g) { tkPlay(g, 4); }, 2},
        {"Drift", [](Game& g) { tkPlay(g, 5); }, 2},
        {"DriftResult", [](Game& g) { tkPlay(g, 6); g.show("Canvas/DriftResult"); }, 1},
        {"DriftSplash", [](Game& g) { tkPlay(g, 7); g.show("Canvas/DriftFailed"); }, 1},
        // ---- City & Police. ---------------------------------------------------------------
        {"FamilyChooser", [](Game& g) { g.load("MainMenu"); }, 1},
        {"CityMain", cityMenu, 1},
        {"CityExit", [](Game& g) { cityMenu(g); g.press("Canvas/ModeFamily/MainMenu/Column/Exit"); }, 2},
        {"CityShop", [](Game& g) { cityMenu(g); g.press("Canvas/ModeFamily/MainMenu/Column/Shop"); }, 2},
        {"CityCars", [](Game& g) { cityMenu(g); g.press("Canvas/ModeFamily/MainMenu/Column/Play"); }, 2},
        {"CityModes",
         [](Game& g) {
             cityMenu(g);
             g.press("Canvas/ModeFamily/MainMenu/Column/Play");
             g.press("Canvas/ModeFamily/CarSelection/Continue");
         },
         3},
        {"CityStuntLevels",
         [](Game& g) {
             cityMenu(g);
             g.press("Canvas/ModeFamily/MainMenu/Column/Play");
             g.press("Canvas/ModeFamily/CarSelection/Continue");
             g.press("Canvas/ModeFamily/ModeSelection/Stunt/Play");
         },
         4},
        {"FreeRoam", [](Game& g) { cityPlay(g, 1); }, 3},
        {"FreeRoamPaused", [](Game& g) { cityPlay(g, 1); g.press("Canvas/HUD/Pause"); }, 2},
        {"SpeedCameraBeaten", [](Game& g) { cityPlay(g, 1); g.show("Canvas/SpeedPhoto"); }, 4},
        {"ThiefBusted", [](Game& g) { cityPlay(g, 1); g.show("Canvas/Busted"); }, 4},
        {"ThiefGotAway", [](Game& g) { cityPlay(g, 1); g.show("Canvas/MissionFailed"); }, 2},
        {"PoliceEscape", [](Game& g) { cityPlay(g, 2); }, 3},
        {"BombMode", [](Game& g) { cityPlay(g, 3); }, 3},
        {"CityStuntLevel", [](Game& g) { cityPlay(g, 4); }, 3},
        {"CityStuntComplete", [](Game& g) { cityPlay(g, 4); g.show("Canvas/LevelComplete"); }, 2},
        {"CityGameOver", [](Game& g) { cityPlay(g, 3); g.show("Canvas/LevelFailed"); }, 2},
        // ---- Classic. -----------------------------------------------------------------------
        {"ClassicMain", classicMenu, 1},
        {"ClassicExit", [](Game& g) { classicMenu(g); g.press("Canvas/ClassicFamily/ClassicMain/Exit"); }, 2},
        {"ClassicSettings",
         [](Game& g) {
             classicMenu(g);
             g.press("Canvas/ClassicFamily/ClassicMain/Settings");
         },
         2},
        {"ClassicCarShop", [](Game& g) { classicMenu(g); g.press("Canvas/ClassicFamily/ClassicMain/Play"); }, 2},
        {"ClassicNotEnoughCash",
         [](Game& g) {
             classicMenu(g);
             g.press("Canvas/ClassicFamily/ClassicMain/Play");
             g.show("Canvas/ClassicFamily/ClassicCars/NotEnoughCash");
         },
         3},
        {"ClassicModes",
         [](Game& g) {
             classicMenu(g);
             g.press("Canvas/ClassicFamily/ClassicMain/Play");
             g.press("Canvas/ClassicFamily/ClassicCars/Picker/Select");
         },
         3},
        {"ClassicLevelList",
         [](Game& g) {
             classicMenu(g);
             g.press("Canvas/ClassicFamily/ClassicMain/Play");
             g.press("Canvas/ClassicFamily/ClassicCars/Picker/Select");
             g.press("Canvas/ClassicFamily/ClassicModes/Levels/Play");
         },
         4},
        {"ClassicPromotion",
         [](Game& g) {
             classicMenu(g);
             g.drive(10.5);  // the panel opens after 5 s, its close button 5 s later
         },
         2},
        {"ClassicLevel", [](Game& g) { classicPlay(g, "GamePlay"); }, 3},
        {"ClassicPaused", [](Game& g) { classicPlay(g, "GamePlay"); g.press("Canvas/GameplayCanvas/Pause"); }, 2},
        {"ClassicComplete", [](Game& g) { classicPlay(g, "GamePlay"); g.show("Canvas/LevelCompletePanel"); }, 2},
        {"ClassicFailed", [](Game& g) { classicPlay(g, "GamePlay"); g.show("Canvas/LevelFailedPanel"); }, 2},
        {"ClassicEndless", [](Game& g) { classicPlay(g, "EndlessMode"); }, 3},
    };
    return all;
}

class BackKeyWalk : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(BackKeyWalk, EscLeadsBackToTheTkMainMenu) {
    const Case& c = GetParam();
    Game g;
    c.open(g);
    ASSERT_FALSE(g.home()) << "the case starts on the TK main menu";
    std::vector<std::string> route;
    std::string trail;
    while (!g.home() && route.size() < 8) {
        Button* target = g.engine.service<BackKey>().target();
        ASSERT_NE(target, nullptr) << "no way back from scene " << g.engine.activeSceneName() << " after" << trail;
        route.push_back(Game::path(target->gameObject()));
        trail += " " + route.back() + " (" + g.engine.activeSceneName() + ")";
        g.engine.service<Input>().tapKey("Escape");
        g.engine.runFrames(30);  // a load through the loading scene takes some frames
    }
    EXPECT_TRUE(g.home()) << "walked:" << trail;
    EXPECT_EQ(static_cast<int>(route.size()), c.presses) << "walked:" << trail;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyWalk, ::testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Only the TK main menu quits, and only after its dialogue asked; the exits of City & Police
// and of Classic lead back to the TK main menu.
TEST(ExitButtons, OnlyTheTkMainMenuQuitsAndItAsksFirst) {
    struct Exit {
        const char* name;
        std::function<void(Game&)> open;
        const char* exit;     // the screen's exit button
        const char* dialogue; // the confirmation it opens
        const char* yes;
        bool quits;
    };
    const Exit exits[] = {
        {"TK main menu", [](Game& g) { g.load("TK_MainMenu"); }, "Canvas/Game/Buttons/Exit", "Canvas/ExitDialogue",
         "Canvas/ExitDialogue/Card/Yes", true},
        {"City & Police", cityMenu, "Canvas/ModeFamily/MainMenu/Column/Exit", "Canvas/ModeFamily/Exit",
         "Canvas/ModeFamily/Exit/Yes", false},
        {"Classic", classicMenu, "Canvas/ClassicFamily/ClassicMain/Exit", "Canvas/ClassicFamily/Exit",
         "Canvas/ClassicFamily/Exit/Card/Yes", false},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        Game g;
        int quits = 0;
        g.engine.service<Device>().setQuitHook([&] { ++quits; });
        e.open(g);
        g.press(e.exit);
        EXPECT_EQ(quits, 0) << "the exit button only asks";
        EXPECT_TRUE(g.object(e.dialogue).activeInHierarchy());
        g.press(e.yes);
        g.engine.runFrames(3);
        EXPECT_EQ(quits, e.quits ? 1 : 0);
        if (!e.quits) {
            EXPECT_TRUE(g.home()) << "on " << g.engine.activeSceneName();
            EXPECT_EQ(g.engine.prefs().getInt("menuFamily"), 0) << "\"City & more\" opens on the chooser again";
        }
    }
}
