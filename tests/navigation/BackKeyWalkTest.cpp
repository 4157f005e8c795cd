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

// A screen: START loads its scene, then the buttons OPEN are pressed and the panel SHOW (if
// any) shown, as a scene's own button would.
struct Case {
    const char* name;
    std::function<void(Game&)> start;
    std::vector<std::string> open;
    const char* show;
    int presses;  // back-key presses to the TK main menu
};

std::function<void(Game&)> scene(const char* name) {
    return [name](Game& g) { g.load(name); };
}
// "MainMenu" on the mode family (1) or the classic family (2), as after playing it.
std::function<void(Game&)> family(int n) {
    return [n](Game& g) {
        g.engine.prefs().setInt("menuFamily", n);
        g.load("MainMenu");
    };
}
// TK gameplay in MODES, past the stunt intro.
std::function<void(Game&)> tk(int modes) {
    return [modes](Game& g) {
        g.engine.prefs().setInt("modes", modes);
        g.load("TK_Gameplay");
        g.drive(6);
    };
}
std::function<void(Game&)> city(int mode) {
    return [mode](Game& g) {
        g.engine.prefs().setInt("menuFamily", 1);
        g.engine.prefs().setInt("mode", mode);
        g.load("Gameplay");
        g.drive(6);
    };
}
std::function<void(Game&)> classic(const char* name) {
    return [name](Game& g) {
        g.engine.prefs().setInt("menuFamily", 2);
        g.load(name);
        g.drive(3);
    };
}

const std::string kRow = "Canvas/Game/Buttons/";
const std::string kCity = "Canvas/ModeFamily/";
const std::string kClassic = "Canvas/ClassicFamily/";

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // ---- The TK family. ---------------------------------------------------------------
        {"TkMainMenuExitDialogue", scene("TK_MainMenu"), {kRow + "Exit"}, nullptr, 1},
        {"TkMainMenuSettings", scene("TK_MainMenu"), {kRow + "Settings"}, nullptr, 1},
        {"TkMainMenuShop", scene("TK_MainMenu"), {kRow + "Shop"}, nullptr, 1},
        {"TkHourlyReward", scene("TK_MainMenu"), {"Canvas/Game/HourlyReward"}, nullptr, 1},
        {"TkDailyReward", scene("TK_MainMenu"), {"Canvas/Game/DailyReward"}, nullptr, 1},
        {"TkPromotionWindow", scene("TK_MainMenu"), {"Canvas/Game/OurGames"}, nullptr, 1},
        {"Garage", scene("TK_PlayerSelection"), {}, nullptr, 1},
        {"GaragePaintAndParts",
         scene("TK_PlayerSelection"),
         {"Canvas/GarageScreen/PaintShop"},
         nullptr,
         2},
        {"GarageNotEnoughCoins",
         scene("TK_PlayerSelection"),
         {"Canvas/GarageScreen/PaintShop"},
         "Canvas/Customization/NotEnoughCoins",
         3},
        {"ModeChoice", scene("TK_LevelSelection"), {}, nullptr, 2},
        {"StuntLevelList",
         scene("TK_LevelSelection"),
         {"Canvas/ModeSelection/Modes/Stunt"},
         nullptr,
         3},
        {"DriftTrackBrowser",
         scene("TK_LevelSelection"),
         {"Canvas/ModeSelection/DriftModes/Drift"},
         nullptr,
         3},
        {"StuntIntro", scene("TK_Gameplay"), {}, nullptr, 3},
        {"StuntLevel", tk(1), {}, nullptr, 2},
        {"StuntPaused", tk(1), {"Canvas/HUD/Pause"}, nullptr, 1},
        {"StuntComplete", tk(1), {}, "Canvas/LevelComplete", 1},
        {"StuntFailed", tk(1), {}, "Canvas/LevelFailed", 1},
        {"StuntContinueOffer", tk(1), {}, "Canvas/ContinueOffer", 2},
        {"CarAttack", tk(2), {}, nullptr, 2},
        {"EndlessTrack", tk(3), {}, nullptr, 2},
        {"EndlessConquered", tk(3), {}, "Canvas/InfiniteComplete", 1},
        {"TestDrive", tk(4), {}, nullptr, 2},
        {"Drift", tk(5), {}, nullptr, 2},
        {"DriftResult", tk(6), {}, "Canvas/DriftResult", 1},
        {"DriftSplash", tk(7), {}, "Canvas/DriftFailed", 1},
        // ---- City & Police. ---------------------------------------------------------------
        {"FamilyChooser", scene("MainMenu"), {}, nullptr, 1},
        {"CityMain", family(1), {}, nullptr, 1},
        {"CityExit", family(1), {kCity + "MainMenu/Column/Exit"}, nullptr, 2},
        {"CityShop", family(1), {kCity + "MainMenu/Column/Shop"}, nullptr, 2},
        {"CityCars", family(1), {kCity + "MainMenu/Column/Play"}, nullptr, 2},
        {"CityModes",
         family(1),
         {kCity + "MainMenu/Column/Play", kCity + "CarSelection/Continue"},
         nullptr,
         3},
        {"CityStuntLevels",
         family(1),
         {kCity + "MainMenu/Column/Play", kCity + "CarSelection/Continue",
          kCity + "ModeSelection/Stunt/Play"},
         nullptr,
         4},
        {"FreeRoam", city(1), {}, nullptr, 3},
        {"FreeRoamPaused", city(1), {"Canvas/HUD/Pause"}, nullptr, 2},
        {"SpeedCameraBeaten", city(1), {}, "Canvas/SpeedPhoto", 4},
        {"ThiefBusted", city(1), {}, "Canvas/Busted", 4},
        {"ThiefGotAway", city(1), {}, "Canvas/MissionFailed", 2},
        {"PoliceEscape", city(2), {}, nullptr, 3},
        {"BombMode", city(3), {}, nullptr, 3},
        {"CityStuntLevel", city(4), {}, nullptr, 3},
        {"CityStuntComplete", city(4), {}, "Canvas/LevelComplete", 2},
        {"CityGameOver", city(3), {}, "Canvas/LevelFailed", 2},
        // ---- Classic. -----------------------------------------------------------------------
        {"ClassicMain", family(2), {}, nullptr, 1},
        {"ClassicExit", family(2), {kClassic + "ClassicMain/Exit"}, nullptr, 2},
        {"ClassicSettings", family(2), {kClassic + "ClassicMain/Settings"}, nullptr, 2},
        {"ClassicCarShop", family(2), {kClassic + "ClassicMain/Play"}, nullptr, 2},
        {"ClassicNotEnoughCash",
         family(2),
         {kClassic + "ClassicMain/Play"},
         "Canvas/ClassicFamily/ClassicCars/NotEnoughCash",
         3},
        {"ClassicModes",
         family(2),
         {kClassic + "ClassicMain/Play", kClassic + "ClassicCars/Picker/Select"},
         nullptr,
         3},
        {"ClassicLevelList",
         family(2),
         {kClassic + "ClassicMain/Play", kClassic + "ClassicCars/Picker/Select",
          kClassic + "ClassicModes/Levels/Play"},
         nullptr,
         4},
        // The panel opens 5 s after the menu, its close button 5 s later.
        {"ClassicPromotion",
         [](Game& g) {
             family(2)(g);
             g.drive(10.5);
         },
         {},
         nullptr,
         2},
        {"ClassicLevel", classic("GamePlay"), {}, nullptr, 3},
        {"ClassicPaused", classic("GamePlay"), {"Canvas/GameplayCanvas/Pause"}, nullptr, 2},
        {"ClassicComplete", classic("GamePlay"), {}, "Canvas/LevelCompletePanel", 2},
        {"ClassicFailed", classic("GamePlay"), {}, "Canvas/LevelFailedPanel", 2},
        {"ClassicEndless", classic("EndlessMode"), {}, nullptr, 3},
    };
    return all;
}

class BackKeyWalk : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(BackKeyWalk, EscLeadsBackToTheTkMainMenu) {
    const Case& c = GetParam();
    Game g;
    c.start(g);
    for (const std::string& button : c.open) g.press(button);
    if (c.show) g.show(c.show);
    ASSERT_FALSE(g.home()) << "the case starts on the TK main menu";
    std::vector<std::string> route;
    std::string trail;
    while (!g.home() && route.size() < 8) {
        Button* target = g.engine.service<BackKey>().target();
        ASSERT_NE(target, nullptr)
            << "no way back from scene " << g.engine.activeSceneName() << " after" << trail;
        route.push_back(Game::path(target->gameObject()));
        trail += " " + route.back() + " (" + g.engine.activeSceneName() + ")";
        g.engine.service<Input>().tapKey("Escape");
        g.engine.runFrames(30);  // a load through the loading scene takes some frames
    }
    EXPECT_TRUE(g.home()) << "walked:" << trail;
    EXPECT_EQ(static_cast<int>(route.size()), c.presses) << "walked:" << trail;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyWalk, ::testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Only the TK main menu quits, and only after its dialogue asked; the exits of City & Police
// and of Classic lead back to the TK main menu.
TEST(ExitButtons, OnlyTheTkMainMenuQuitsAndItAsksFirst) {
    struct Exit {
        const char* name;
        std::function<void(Game&)> open;
        const char* exit;      // the screen's exit button
        const char* dialogue;  // the confirmation it opens
        const char* yes;
        bool quits;
    };
    const Exit exits[] = {
        {"TK main menu", scene("TK_MainMenu"), "Canvas/Game/Buttons/Exit", "Canvas/ExitDialogue",
         "Canvas/ExitDialogue/Card/Yes", true},
        {"City & Police", family(1), "Canvas/ModeFamily/MainMenu/Column/Exit",
         "Canvas/ModeFamily/Exit", "Canvas/ModeFamily/Exit/Yes", false},
        {"Classic", family(2), "Canvas/ClassicFamily/ClassicMain/Exit", "Canvas/ClassicFamily/Exit",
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
            EXPECT_EQ(g.engine.prefs().getInt("menuFamily"), 0)
                << "\"City & more\" opens on the chooser again";
        }
    }
}
