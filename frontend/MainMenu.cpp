/*
 * Switches the menu's screens and panels and turns the player's choices into stored preferences.
 * The screens exclude one another: goToNextBackScreen hides all four before it shows one. The
 * control and graphics handlers each do three things together, swapping the selected and
 * unselected looks, applying the setting to an engine service and storing it. start() calls those
 * same handlers for keys that are absent, so a first run ends in the state a button press would
 * give.
 */
#include "frontend/MainMenu.h"

#include "platform/car/CarComponents.h"
#include "platform/input/Device.h"
#include "platform/look/QualitySettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "state/GamePlayDataManager.h"

SD_REGISTER(MainMenu)

namespace {
constexpr float kPromotionDelay = 5.0f;  // game seconds from the menu's start to the panel
constexpr float kCrossDelay = 5.0f;      // and from the panel to its close button

// Takes pointers to the members, so a call lists references without copying them.
void showAll(std::initializer_list<const sd::Ref<sd::GameObject>*> objects, bool on) {
    for (const auto* o : objects) tk::setActive(*o, on);
}
}  // namespace

void MainMenu::start() {
    // The promotion delays count game seconds, so a time scale of 0 left by an earlier scene would
    // keep the panel from opening.
    engine().time().timeScale = 1;
    sd::PreferenceStore& prefs = engine().prefs();
    if (addCash) prefs.setInt("Cash", 5000);
    if (auto* cash = engine().findObjectOfType<GamePlayDataManager>()) cash->updateCash();
    invoke("promotionPanelActive", kPromotionDelay);
    if (!prefs.hasKey("Graphics")) HighGraphics();
    // buttonActive writes both control keys, so when this check calls it the next one finds
    // "BtnControll" present and does not repeat the work.
    if (!prefs.hasKey("Stearing")) buttonActive();
    if (!prefs.hasKey("BtnControll")) buttonActive();
}

void MainMenu::panelOpen(std::string panelName) {
    if (panelName == "Exit") tk::setActive(exitPanel, true);
    else if (panelName == "Setting") tk::setActive(settingPanel, true);
}

void MainMenu::exit(int num) {
    if (num == 2) tk::setActive(exitPanel, false);
    else if (num == 1) engine().service<sd::Device>().quit();
}

// The address is used as a scene name and goes to loadScene, not to a browser.
void MainMenu::linkOpen(std::string address) { engine().loadScene(address); }

void MainMenu::allScreenOff() { showAll({&mainMenu, &carSelection, &modeSelection, &LevelSelection}, false); }

void MainMenu::goToNextBackScreen(int screenNum) {
    if (screenNum < 0 || screenNum > 3) return;  // an unknown screen leaves every screen as it is
    allScreenOff();
    switch (screenNum) {
        case 0: tk::setActive(mainMenu, true); break;
        case 1: tk::setActive(carSelection, true); break;
        case 2: tk::setActive(modeSelection, true); break;
        case 3:
            engine().prefs().setInt("Mode", 1);
            tk::setActive(LevelSelection, true);
            break;
    }
}

void MainMenu::EndlessMode() {
    tk::setActive(loadingPanelInGame, true);
    engine().prefs().setInt("Mode", 2);
    engine().loadScene("EndlessMode");
}

// Both control handlers store 1 in "BtnControll"; "Stearing" is what tells them apart, 0 for touch
// buttons and 1 for the wheel.
void MainMenu::buttonActive() {
    showAll({&controlBtnSelect, &stearingBtnUnselect}, true);
    showAll({&controlBtnUnselect, &stearingBtnSelect}, false);
    engine().service<sd::CarSystem>().settings.mobileController = sd::car::MobileControl::TouchButtons;
    engine().prefs().setInt("Stearing", 0);
    engine().prefs().setInt("BtnControll", 1);
}

void MainMenu::steeringActive() {
    showAll({&stearingBtnSelect, &controlBtnUnselect}, true);
    showAll({&stearingBtnUnselect, &controlBtnSelect}, false);
    engine().service<sd::CarSystem>().settings.mobileController = sd::car::MobileControl::SteeringWheel;
    engine().prefs().setInt("Stearing", 1);
    engine().prefs().setInt("BtnControll", 1);
}

// `level` goes to the quality service and `stored` to the preference, and the two scales differ:
// low, medium and high are levels 1, 3 and 5 but are stored as 1, 2 and 3. A value read from
// "Graphics" therefore has to be mapped before it can serve as a level.
void MainMenu::quality(int level, int stored, std::initializer_list<const sd::Ref<sd::GameObject>*> shown,
                       std::initializer_list<const sd::Ref<sd::GameObject>*> hidden) {
    showAll(shown, true);
    showAll(hidden, false);
    engine().service<sd::QualitySettings>().setQualityLevel(level);
    engine().prefs().setInt("Graphics", stored);
}

void MainMenu::LowGraphics() {
    quality(1, 1, {&lowSelect, &mediumUnselect, &highUnselect}, {&lowUnselect, &mediumSelect, &highSelect});
}

void MainMenu::MediumGraphics() {
    quality(3, 2, {&mediumSelect, &lowUnselect, &highUnselect},
            {&mediumUnselect, &lowSelect, &highSelect});
}

void MainMenu::HighGraphics() {
    quality(5, 3, {&highSelect, &lowUnselect, &mediumUnselect}, {&highUnselect, &lowSelect, &mediumSelect});
}

void MainMenu::promotionPanelActive() {
    tk::setActive(promotionPanel, true);
    startSequence(crossActive());
}

sd::Sequence MainMenu::crossActive() {
    co_await sd::WaitSeconds{kCrossDelay};
    tk::setActive(crossButton, true);
}
