// The level pickers and the scene loader on small hand-built scenes: the order and locks of
// the level buttons, the mode choice, the simple stunt picker's bounds, and the loader's label
// and shared target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LevelSelection.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/splashScreen.h"
#include "platform/ads/SecondaryAds.h"
#include "frontend/LoadScene.h"
#include "frontend/TK_LevelSelection.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace sd;

namespace {

// Runs each test on its own Engine with in-memory preferences and scenes built by registered
// lambdas. A test registers a scene, loads it, runs frames so its components can act, and then
// reads the outcome from objects found by name, stored preferences and LoadScene::SceneName.
// SceneName is static and outlives the engine, so it is cleared before and after each test. A
// hidden object is not returned by engine.find, which is why many checks treat a null result as
// "this panel is off".
class Frontend : public ::testing::Test {
  protected:
    Frontend() {
        engine.setPrefs(PreferenceStore::inMemory());
        LoadScene::SceneName.clear();
    }
    ~Frontend() override { LoadScene::SceneName.clear(); }

    // A level selection screen whose level buttons carry NAMES, in that order.
    void levelScreen(std::vector<std::string> names, bool locked) {
        engine.registerScene("TK_Gameplay", [](Scene& s) { s.create("Gameplay"); });
        // The lambda copies names and locked because the engine keeps the builder after this
        // function returns. Registering "Select" again replaces the earlier builder, so one test
        // can call levelScreen several times with different arguments.
        engine.registerScene("Select", [names, locked](Scene& s) {
            auto& screen = s.create("Screen").addComponent<TK_LevelSelection>();
            screen.Locked = locked;
            auto panel = [&](const char* n) { return Ref<GameObject>(&s.create(n)); };
            screen.ModeSelection = panel("Modes");
            screen.LevelSelection = panel("LevelPanel");
            screen.LoadingScreen = panel("Loading");
            // Nesting the list under the level panel gives each button the path
            // "LevelPanel/Levels/<name>", which the naming warning is expected to quote.
            GameObject& levels = s.create("Levels", *screen.LevelSelection);
            screen.LevelsPanel = Ref<GameObject>(&levels);
            for (const std::string& n : names) {
                GameObject& b = s.create(n, levels);
                b.addComponent<Button>();
                // Creation order matters: the number label becomes child 0 and the caption child
                // 1, and the tests reach both by index.
                s.create("Number", b).addComponent<Text>();
                s.create("Caption", b).addComponent<Text>();
            }
        });
        engine.loadScene("Select");
        engine.frame();
    }
    // Dereferences the static instance, so it may be used only after levelScreen has loaded the
    // scene.
    TK_LevelSelection& screen() { return *TK_LevelSelection::instance; }
    // The position counts in the screen's sorted order, not in creation order. at() throws for a
    // position past the end instead of reading beyond the list.
    Button& button(size_t position) { return *screen().levelButtons().at(position).get(); }
    // Reads the caption's own active flag, so the answer does not depend on whether the level
    // panel around it is open.
    bool captionShown(size_t position) { return button(position).gameObject().child(1)->activeSelf(); }

    Engine engine;
};

}  // namespace

TEST_F(Frontend, LevelButtonsAreOrderedByTheirNumberAndPassTheirPosition) {
    // The capture must exist before the screen is built, because the warning about "x" is logged
    // during setup.
    LogCapture log;
    levelScreen({"10", "2", "x", "1"}, false);
    std::vector<std::string> order;
    for (const auto& b : screen().levelButtons()) order.push_back(b->gameObject().name);
    // The order is numeric: compared as text, "10" would come before "2". A name that is no number
    // goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "10", "x"}));
    EXPECT_TRUE(log.contains("level button \"LevelPanel/Levels/x\" is not named by a level number"));
    EXPECT_EQ(button(2).gameObject().child(0)->getComponent<Text>()->text, "10");
    EXPECT_EQ(button(2).gameObject().child(1)->getComponent<Text>()->text, "Level 10");
    // Mode 1 only opens the level panel, so the load checked below comes from the button press.
    screen().playMode(1);
    ASSERT_TRUE(button(2).press());
    // The stored value is the position, not the level number: in the order 1, 2, 10, x the button
    // named "10" stands at position 2.
    EXPECT_EQ(engine.prefs().getInt("stuntLevels"), 2);
    EXPECT_EQ(LoadScene::SceneName, "TK_Gameplay");
    EXPECT_TRUE(engine.find("Loading"));
}

TEST_F(Frontend, LockedAndOpenLevelListsFollowTheirBounds) {
    std::vector<std::string> names;
    // With 35 buttons the list is longer than every expected bound, so the limit itself closes the
    // last buttons, not the end of the list.
    for (int i = 1; i <= 35; ++i) names.push_back(std::to_string(i));
    struct Case {
        bool locked;
        int level;  // stored "Level"; 0 = absent (the facade reads 1)
        int open;   // buttons open from the first
    };
    // An absent Level reads as 1 and opens one button. Level 40 is cut to 30, leaving five of the
    // 35 closed. The unlocked list opens 31, leaving four closed.
    for (Case c : {Case{true, 0, 1}, Case{true, 40, 30}, Case{false, 0, 31}}) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << ", Level " << c.level);
        // The cases share one engine, so a Level of 40 from the second case would otherwise still
        // be stored in the third.
        engine.prefs().deleteAll();
        if (c.level) engine.prefs().setInt("Level", c.level);
        levelScreen(names, c.locked);
        for (size_t p = 0; p < names.size(); ++p) {
            const bool open = static_cast<int>(p) < c.open;
            EXPECT_EQ(button(p).interactable, open) << "position " << p;
            // Only in a locked list does the caption serve as the lock marker, shown exactly on
            // the buttons that are closed.
            if (c.locked) {
                EXPECT_EQ(captionShown(p), !open) << "lock marker at " << p;
            }
        }
    }
}

TEST_F(Frontend, ModeChoiceStoresTheModeAndOnlyKnownModesChangePanels) {
    levelScreen({"1", "2"}, false);
    screen().playMode(1);
    EXPECT_EQ(engine.prefs().getInt("modes"), 1);
    EXPECT_FALSE(engine.find("Modes"));
    EXPECT_TRUE(engine.find("LevelPanel"));
    EXPECT_TRUE(LoadScene::SceneName.empty()) << "mode 1 waits for a level";

    // The screen is built again because mode 1 has already hidden the mode panel, and the next
    // check needs it visible.
    levelScreen({"1", "2"}, false);
    // An unknown mode is still stored, under both keys, but leaves the panels as they were and
    // starts no loading.
    screen().playMode(9);
    EXPECT_EQ(engine.prefs().getInt("modes"), 9);
    EXPECT_EQ(engine.prefs().getInt("playMode"), 9);
    EXPECT_TRUE(engine.find("Modes"));
    EXPECT_FALSE(engine.find("Loading"));

    // Mode 5 needs no level choice: it goes from the mode panel straight to the loading screen and
    // names the gameplay scene.
    screen().playMode(5);
    EXPECT_EQ(engine.prefs().getInt("modes"), 5);
    EXPECT_EQ(engine.prefs().getInt("stuntLevels"), 0);
    EXPECT_FALSE(engine.find("Modes"));
    EXPECT_TRUE(engine.find("Loading"));
    EXPECT_EQ(LoadScene::SceneName, "TK_Gameplay");
}

TEST_F(Frontend, SimpleStuntPickerOpensUpToTheUnlockedLevelWithinItsLists) {
    auto build = [this](int unlocked) {
        // The unlocked level is stored before the scene loads, so the picker finds it during
        // setup. The number in the scene name gives each build its own scene.
        engine.prefs().setInt("unlockedStuntLevel", unlocked);
        engine.registerScene("Picker" + std::to_string(unlocked), [](Scene& s) {
            auto& picker = s.create("Picker").addComponent<LevelSelection>();
            picker.UI = Ref<GameObject>(&s.create("UI"));
            for (int i = 0; i < 3; ++i) {
                GameObject& b = s.create("Level " + std::to_string(i));
                // Buttons start disabled and lock images visible, so an open level can only result
                // from the picker's own work.
                b.addComponent<Button>().interactable = false;
                picker.levels.emplace_back(&b);
                picker.Lock_Images.emplace_back(&s.create("Lock " + std::to_string(i)));
            }
        });
        engine.loadScene("Picker" + std::to_string(unlocked));
        engine.frame();
        return engine.findObjectOfType<LevelSelection>();
    };
    // The stored value is the highest open index, not a count: 1 opens levels 0 and 1 and leaves
    // level 2 locked.
    LevelSelection* picker = build(1);
    EXPECT_FALSE(engine.find("Lock 1"));
    EXPECT_TRUE(engine.find("Lock 2"));
    EXPECT_FALSE(engine.find("Level 2")->getComponent<Button>()->interactable);
    // Pressing a locked level is remembered in lastPressed but stores no choice and keeps the UI
    // open. hasKey is used because getInt would read a missing key as 0.
    picker->OpenLevel(2);
    EXPECT_EQ(picker->lastPressed(), 2);
    EXPECT_FALSE(engine.prefs().hasKey("stuntLevels"));
    EXPECT_TRUE(engine.find("UI"));
    picker->OpenLevel(1);
    EXPECT_EQ(engine.prefs().getInt("stuntLevels"), 1);
    EXPECT_FALSE(engine.find("UI"));

    // An unlocked index beyond the lists opens what there is and nothing more.
    build(10);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(engine.find("Lock " + std::to_string(i)));
}

TEST_F(Frontend, LoaderKeepsItsLabelWithoutABarAndLoadsTheLastNameWritten) {
    for (const char* name : {"A", "B"}) engine.registerScene(name, [](Scene& s) { s.create(s.name()); });
    engine.registerScene("LoadingScene", [](Scene& s) {
        GameObject& label = s.create("Label");
        label.addComponent<Text>().text = "Please wait";
        // Only the label is assigned and no progress bar, which is the case under test.
        s.create("Loader").addComponent<LoadScene>().Loadingtext = Ref<GameObject>(&label);
    });
    // Looks the label up on each call, because every load of the scene creates a new one.
    auto labelText = [this] { return engine.find("Label")->getComponent<Text>()->text; };
    LoadScene::SceneName = "A";
    engine.loadScene("LoadingScene");
    // After two frames the load must still be running, so the label can be checked in the
    // meantime. Three more frames are enough to finish it.
    engine.frame();
    engine.frame();
    EXPECT_EQ(engine.activeSceneName(), "LoadingScene");
    EXPECT_EQ(labelText(), "Please wait") << "no bar: the designed text stays while loading";
    engine.runFrames(3);
    EXPECT_EQ(engine.activeSceneName(), "A");

    // The same loading scene now leads to B, so the loader reads the shared name anew each time it
    // is loaded.
    LoadScene::SceneName = "B";
    engine.loadScene("LoadingScene");
    engine.runFrames(6);
    EXPECT_EQ(engine.activeSceneName(), "B");

    // No scene has this name. Ten frames are more than the successful loads above needed, so the
    // loader has really stayed where it was.
    LoadScene::SceneName = "Nowhere";
    engine.loadScene("LoadingScene");
    engine.runFrames(10);
    EXPECT_EQ(engine.activeSceneName(), "LoadingScene");
}

TEST_F(Frontend, SplashOverlayRevealsTheMenuOnlyWhenItRunsItsTimer) {
    for (bool start : {false, true}) {
        SCOPED_TRACE(start ? "start" : "no start");
        const std::string scene = start ? "Timed" : "Still";
        engine.registerScene(scene, [start](Scene& s) {
            GameObject& menu = s.create("Menu");
            menu.setActive(false);
            auto& overlay = s.create("Overlay").addComponent<splashScreen>();
            overlay.mainMenu = Ref<GameObject>(&menu);
            overlay.start_ = start;
        });
        engine.loadScene(scene);
        // The two runs bracket the delay: the menu is still hidden after 1.9 seconds and must be
        // visible by 3.4. Without start_ nothing may change in either period.
        engine.runSeconds(1.9);
        EXPECT_FALSE(engine.find("Menu"));
        engine.runSeconds(1.5);
        // Comparing with start covers both cases at once: the menu appears and the overlay goes
        // exactly when the timer was started.
        EXPECT_EQ(engine.find("Menu") != nullptr, start);
        EXPECT_EQ(engine.find("Overlay") == nullptr, start);
    }
}

TEST_F(Frontend, AnAgreedPolicyPassesByItselfAndHandsTheConsentOnAgain) {
    engine.prefs().setInt("PolicyAgreed", 1);
    engine.registerScene("Menu", [](Scene& s) {
        GameObject& game = s.create("Game");
        game.setActive(false);
        s.create("Privacy").addComponent<PrivacyPolicy>().Game = Ref<GameObject>(&game);
    });
    engine.loadScene("Menu");
    engine.frame();
    EXPECT_TRUE(engine.find("Game"));
    EXPECT_FALSE(engine.find("Privacy"));
    const auto& records = engine.service<ads::SecondaryAds>().metaData();
    // Exactly one record means the consent was handed on once. It travels as the text "true",
    // although the preference holds the number 1.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].category(), "gdpr");
    EXPECT_EQ(records[0].get("consent"), "true");
}
