/*
 * Provides a bare splash and main menu. The splash waits `seconds`, then loads scene 1. The menu
 * keeps a zero-based level in memory, and its play buttons go through `play`, which writes the
 * choice to the preferences before loading the gameplay scene.
 */
#include "content/front/PlaceholderMenu.h"

#include <algorithm>
#include <string>

#include "content/front/AdMediator.h"
#include "content/ui/UiBuilder.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace content {

SD_REGISTER(PlaceholderSplash)
SD_REGISTER(PlaceholderMenu)

void PlaceholderSplash::start() {
    // The time scale belongs to the engine, not to a scene, so a value set earlier would otherwise
    // carry over.
    engine().time().timeScale = 1;
    invoke("next", seconds);
}

void PlaceholderSplash::next() { engine().loadScene(1); }

void PlaceholderMenu::start() {
    engine().time().timeScale = 1;
    // Keeps a stored level within 0 to 30: a saved 45 becomes 30.
    level = std::clamp(engine().prefs().getInt("stuntLevels"), 0, 30);
    refresh();
}

void PlaceholderMenu::play(int modes) {
    auto& prefs = engine().prefs();
    prefs.setInt("modes", modes);
    // The browsed level is saved only here, for mode 1; stepping through levels alone stores
    // nothing.
    if (modes == 1) prefs.setInt("stuntLevels", level);
    if (modes == 4) prefs.setInt("precar", prefs.getInt("carnum"));
    engine().loadScene("TK_Gameplay");
}

void PlaceholderMenu::playStunt() { play(1); }
void PlaceholderMenu::playCarAttack() {
    // Car attack needs its target count; the first-run set-up normally stores it.
    if (engine().prefs().getInt("carsattack") <= 0) engine().prefs().setInt("carsattack", 20);
    play(2);
}
void PlaceholderMenu::testDrive() { play(4); }

void PlaceholderMenu::nextLevel() {
    // Stops at 30 instead of wrapping round to the first level.
    level = std::min(level + 1, 30);
    refresh();
}

void PlaceholderMenu::previousLevel() {
    level = std::max(level - 1, 0);
    refresh();
}

void PlaceholderMenu::refresh() {
    // Shows the level counted from one, so 0 reads "Level 1" and 30 reads "Level 31". A missing
    // label is skipped.
    if (sd::GameObject* l = gameObject().findChild("Canvas/LevelLabel"))
        if (auto* t = l->getComponent<sd::Text>()) t->text = "Level " + std::to_string(level + 1);
}

void buildPlaceholderSplash(sd::Scene& s) {
    addAdMediator(s);
    sd::GameObject& root = s.create("Splash");
    root.addComponent<PlaceholderSplash>();
    sd::GameObject& c = ui::canvas(s);
    ui::panel(s, c, "Background", sd::Color(0.05f, 0.1f, 0.25f, 1));
    ui::label(s, c, "Title", {0, 0}, {1400, 200}, "stuntdrive", 140);
}

void buildPlaceholderMainMenu(sd::Scene& s) {
    addAdMediator(s);
    sd::GameObject& root = s.create("MainMenu");
    auto& menu = root.addComponent<PlaceholderMenu>();
    sd::GameObject& c = ui::canvas(s);
    // `refresh` looks for "Canvas/LevelLabel" beneath the menu's own object, so without this
    // parent the label would never change.
    c.transform().setParent(&root.transform());
    ui::panel(s, c, "Background", sd::Color(0.05f, 0.1f, 0.25f, 1));
    ui::label(s, c, "Title", {0, 380}, {1400, 160}, "stuntdrive", 120);
    ui::button(s, c, "PreviousLevel", {-420, 140}, {120, 110}, "<", &menu, "previousLevel");
    ui::label(s, c, "LevelLabel", {0, 140}, {600, 110}, "Level 1", 72);
    ui::button(s, c, "NextLevel", {420, 140}, {120, 110}, ">", &menu, "nextLevel");
    ui::button(s, c, "PlayStunt", {0, 0}, {600, 120}, "Stunt level", &menu, "playStunt");
    ui::button(s, c, "CarAttack", {0, -150}, {600, 120}, "Car attack", &menu, "playCarAttack");
    ui::button(s, c, "TestDrive", {0, -300}, {600, 120}, "Test drive", &menu, "testDrive");
}

}  // namespace content
