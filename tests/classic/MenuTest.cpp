// The classic screens of the "MainMenu" scene: first-run defaults, the screen switcher, the back
// key and the cross-promotion panel, the level list and the car shop.
#include "Classic.h"
#include "frontend/LevelManager.h"
#include "frontend/MainMenu.h"
#include "garage/CarsManager.h"
#include "platform/input/Input.h"
#include "platform/look/QualitySettings.h"

using namespace sd;

namespace {

// Drives the real menu scene by calling its button handlers and tapping keys, then checks stored
// preferences and which scene objects are active. One engine and one store last for a whole test,
// so a second open() reloads the scene over the kept preferences and stands for a later start.
// shop() needs open() first, and displayed() needs a CarsManager that the engine can find.
class ClassicMenu : public ClassicScene {
  protected:
    // Opens "MainMenu" on the classic family, as after playing it.
    void open() {
        prefs().setInt("menuFamily", 2);
        load("MainMenu");
    }
    MainMenu& menu() { return *engine.findObjectOfType<MainMenu>(); }
    bool shown(const std::string& screen) { return object("Canvas/ClassicFamily/" + screen).activeSelf(); }
    // Screen 1 is the car shop. The frame after the switch lets the screen's components start
    // before a test uses them. The reference belongs to the loaded scene, so call this again after
    // each open().
    CarsManager& shop() {
        menu().goToNextBackScreen(1);
        engine.runFrames(1);
        return *engine.findObjectOfType<CarsManager>();
    }
    std::string displayed() {
        GameObject* car = engine.findObjectOfType<CarsManager>()->newCar.get();
        return car ? car->name : "";
    }
};

}  // namespace

TEST_F(ClassicMenu, FirstStartStoresTheDefaultsAndALaterStartChangesNothing) {
    open();
    // The store began empty, so the 3 here and the 1 for BtnControll can only have been written by
    // the menu's start.
    EXPECT_EQ(prefs().getInt("Graphics"), 3);
    EXPECT_EQ(prefs().getInt("Stearing"), 0);
    EXPECT_EQ(prefs().getInt("BtnControll"), 1);
    EXPECT_EQ(engine.service<QualitySettings>().qualityLevel(), 5);
    EXPECT_TRUE(object("Canvas/ClassicFamily/Settings/Card/HighSelect").activeSelf());
    EXPECT_FALSE(object("Canvas/ClassicFamily/Settings/Card/LowSelect").activeSelf());

    menu().LowGraphics();
    menu().steeringActive();
    EXPECT_EQ(prefs().getInt("Graphics"), 1);
    EXPECT_EQ(engine.service<CarSystem>().settings.mobileController, car::MobileControl::SteeringWheel);
    // Set by hand to a level that neither start would leave behind by chance: if the menu applied
    // the stored Graphics choice when it opened, this 2 would be overwritten.
    engine.service<QualitySettings>().setQualityLevel(2);
    open();
    EXPECT_EQ(prefs().getInt("Graphics"), 1);
    EXPECT_EQ(prefs().getInt("Stearing"), 1);
    EXPECT_EQ(engine.service<QualitySettings>().qualityLevel(), 2) << "the menu applies no stored level itself";
}

TEST_F(ClassicMenu, ScreenSwitcherBackKeyAndCrossPromotion) {
    open();
    EXPECT_TRUE(shown("ClassicMain"));
    menu().goToNextBackScreen(7);
    EXPECT_TRUE(shown("ClassicMain")) << "an unknown screen changes nothing";
    menu().goToNextBackScreen(3);
    EXPECT_TRUE(shown("ClassicLevels"));
    EXPECT_FALSE(shown("ClassicMain"));
    EXPECT_EQ(prefs().getInt("Mode"), 1);

    // The back key goes one screen back, and on the exit panel answers no.
    auto& input = engine.service<Input>();
    input.tapKey("Escape");
    engine.runFrames(3);
    EXPECT_TRUE(shown("ClassicModes"));
    EXPECT_FALSE(shown("ClassicLevels"));
    // The exit panel lies over the modes screen, so this Escape must close the panel and leave the
    // screen below it where it is.
    menu().panelOpen("Exit");
    input.tapKey("Escape");
    engine.runFrames(3);
    EXPECT_FALSE(shown("Exit"));
    EXPECT_TRUE(shown("ClassicModes"));

    EXPECT_FALSE(shown("Promotion"));
    // The promotion appears first without a way to close it; its close button follows within the
    // next 5.1 s.
    engine.runSeconds(5.0);
    EXPECT_TRUE(shown("Promotion"));
    EXPECT_FALSE(object("Canvas/ClassicFamily/Promotion/Card/Close").activeSelf());
    engine.runSeconds(5.1);
    EXPECT_TRUE(object("Canvas/ClassicFamily/Promotion/Card/Close").activeSelf());

    menu().EndlessMode();
    engine.runFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "EndlessMode");
    EXPECT_EQ(prefs().getInt("Mode"), 2);
}

TEST_F(ClassicMenu, LevelListFollowsTheUnlockedLevel) {
    prefs().setInt("unlockedLevel", 2);
    open();
    menu().goToNextBackScreen(3);
    engine.runFrames(1);
    auto& list = *engine.findObjectOfType<LevelManager>();
    ASSERT_EQ(list.lockImages.size(), 19u);
    // Levels count from 0, so an unlocked level of 2 opens 0, 1 and 2. Locks stay on 3 to 18, and
    // only the newest open level is highlighted.
    for (size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(list.lockImages[i]->activeSelf(), i > 2) << "lock " << i;
        EXPECT_EQ(list.selected[i]->activeSelf(), i == 2) << "highlight " << i;
    }
    EXPECT_EQ(prefs().getInt("LevelSelected"), 2);
    list.selectLevel(3);
    EXPECT_EQ(prefs().getInt("LevelSelected"), 2) << "a level past the unlocked one is ignored";
    list.selectLevel(1);
    EXPECT_EQ(prefs().getInt("LevelSelected"), 1);
    EXPECT_TRUE(list.selected[1]->activeSelf());
    EXPECT_FALSE(list.selected[2]->activeSelf());
    // The choice reaches the game scene through LevelSelected, so index 1 must be the active entry
    // of Levels there.
    list.gotoGameplay();
    engine.runFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_TRUE(gm().Levels[1]->activeSelf());
}

TEST_F(ClassicMenu, CarShopOpensOnTheStoredCarAndWrapsRoundTheRoster) {
    prefs().setInt("Car", 2);
    open();
    CarsManager& cars = shop();
    EXPECT_EQ(timeScale(), 1.5f);
    EXPECT_EQ(displayed(), "Dune(Clone)");
    EXPECT_EQ(prefs().getInt("unlockedCar0"), 1);
    const int last = static_cast<int>(cars.carsStatsValue.size()) - 1;
    // Three steps from car 2 end on the last one, which holds only for a roster of six: 2 + 3 = 5.
    for (int i = 0; i < 3; ++i) cars.carSelectionBtn(1);
    EXPECT_EQ(CarsManager::vehicleNum, last);
    cars.carSelectionBtn(1);
    EXPECT_EQ(CarsManager::vehicleNum, 0) << "past the last car comes the first";
    cars.carSelectionBtn(-1);
    EXPECT_EQ(CarsManager::vehicleNum, last);
    EXPECT_EQ(prefs().getInt("Car"), last) << "a locked car is stored too";
    EXPECT_TRUE(cars.buyButton->activeSelf());
    EXPECT_EQ(cars.Price->text, "Price : " + std::to_string(cars.carsStatsValue.back().Price));
    EXPECT_FLOAT_EQ(cars.TopSpeed->fillAmount(), cars.carsStatsValue.back().TopSpeed);
    // The selection and its figures change at once, but the model on show is compared only after
    // two frames.
    engine.runFrames(2);
    EXPECT_EQ(displayed(), cars.carsStatsValue.back().CarModel->name + "(Clone)");
}

TEST_F(ClassicMenu, BuyingACarSpendsCashOrSaysThereIsNotEnough) {
    struct Case {
        int cash;
        bool bought;
        int cashAfter;
    };
    // A wallet stored below zero buys nothing and is repaired to 0 when the shop reads it.
    for (const Case& c : {Case{2000, true, 0}, Case{2600, true, 600}, Case{1999, false, 1999}, Case{-40, false, 0}}) {
        SCOPED_TRACE(c.cash);
        prefs().setInt("Cash", c.cash);
        prefs().setInt("Car", 1);  // the first car for sale, 2000
        // All cases share one store, so the car bought in an earlier case has to be forgotten;
        // otherwise the next case would start with it already owned.
        prefs().deleteKey("unlockedCar1");
        open();
        CarsManager& cars = shop();
        // At a price of 2000, a wallet of 2000 ends at 0 and 2600 at 600, while 1999 is one short
        // and stays untouched.
        cars.carBuy();
        EXPECT_EQ(prefs().getInt("unlockedCar1"), c.bought ? 1 : 0);
        EXPECT_EQ(prefs().getInt("Cash"), c.cashAfter);
        EXPECT_EQ(cars.dontEnoughCash->activeSelf(), !c.bought);
        EXPECT_EQ(cars.buyButton->activeSelf(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(object("Canvas/ClassicFamily/Cash/Amount").getComponent<Text>()->text, std::to_string(c.cashAfter));
            EXPECT_FALSE(cars.carSelectionCanvas->activeSelf());
            // The shop runs at time scale 1.5, so 8 s of game time pass in 8 / 1.5 = 5.33 s of
            // engine running. The extra 0.1 s carries the run just past that moment.
            engine.runSeconds(8.0 / 1.5 + 0.1);
            EXPECT_TRUE(cars.carSelectionCanvas->activeSelf()) << "back to the shop after 8 s of game time";
        }
    }
}

TEST_F(ClassicMenu, StoredCarOutsideTheRosterOpensOnTheFirst) {
    prefs().setInt("Car", 9);
    // Capturing starts before the menu opens, so a message logged at any point from the load to
    // the shop's start is caught.
    LogCapture log;
    open();
    shop();
    EXPECT_EQ(CarsManager::vehicleNum, 0);
    // The fallback is written back to the store as well, so the invalid 9 does not survive the
    // visit.
    EXPECT_EQ(prefs().getInt("Car"), 0);
    EXPECT_TRUE(log.contains("not in the classic roster"));
}
