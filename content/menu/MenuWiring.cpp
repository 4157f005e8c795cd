/*
 * Routes the player through the shared menu scene by switching objects on and off and keeping
 * small integers in the preferences. On awake the chooser reads those numbers to decide whether a
 * family or the first screen appears, and later moves between them write the new choice back. The
 * stunt list follows the same pattern: a saved number decides which levels are open, and a press
 * saves the level before the gameplay scene loads.
 */
#include "content/menu/MenuWiring.h"

#include "frontend/SceneLoading.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "play/Show.h"

namespace content {

SD_REGISTER(PanelSwitch)
SD_REGISTER(FamilyChooser)
SD_REGISTER(StuntLevelList)
SD_REGISTER(PanelFollower)
SD_REGISTER(SceneOpener)

void SceneOpener::Open() { engine().loadScene(scene); }

void PanelFollower::onEnable() { tk::setActive(follower, true); }
void PanelFollower::onDisable() { tk::setActive(follower, false); }

void PanelSwitch::Show(sd::Ref<sd::GameObject> obj) { tk::setActive(obj, true); }
void PanelSwitch::Hide(sd::Ref<sd::GameObject> obj) { tk::setActive(obj, false); }

void FamilyChooser::awake() {
    if (engine().prefs().getInt("gotolevel") == 1) {
        Open(levelListFamily);
        return;
    }
    // The saved number is the index plus one, which leaves 0 for the chooser: 2 opens families[1],
    // while 3 with only two families falls through to ShowChooser.
    const int last = engine().prefs().getInt("menuFamily");
    if (last >= 1 && last <= static_cast<int>(families.size()))
        Open(last - 1);
    else
        ShowChooser();
}

void FamilyChooser::Open(int family) {
    if (family < 0 || family >= static_cast<int>(families.size())) return;
    for (size_t n = 0; n < families.size(); ++n)
        tk::setActive(families[n], static_cast<int>(n) == family);
    tk::setActive(chooser, false);
    engine().prefs().setInt("menuFamily", family + 1);
}

void FamilyChooser::ShowChooser() {
    for (auto& f : families) tk::setActive(f, false);
    tk::setActive(chooser, true);
    engine().prefs().setInt("menuFamily", 0);
}

// The player left the families on purpose: "City & more" opens on the chooser next time.
void FamilyChooser::BackToTK() {
    engine().prefs().setInt("menuFamily", 0);
    engine().loadScene("TK_MainMenu");
}

void StuntLevelList::onEnable() {
    const int unlocked = engine().prefs().getInt("unlockedStuntLevel");
    for (size_t n = 0; n < buttons.size(); ++n) {
        // The bound is inclusive: a saved 2 opens buttons 0, 1 and 2 and locks the rest.
        const bool open = static_cast<int>(n) <= unlocked;
        if (n < locks.size()) tk::setActive(locks[n], !open);
        if (sd::GameObject* b = buttons[n].get())
            if (auto* button = b->getComponent<sd::Button>()) button->interactable = open;
    }
}

void StuntLevelList::Play(int level) {
    auto& prefs = engine().prefs();
    if (level < 0 || level > prefs.getInt("unlockedStuntLevel")) return;
    prefs.setInt("stuntLevels", level);
    loadThroughLoadingScene(engine(), "Gameplay");
}

}  // namespace content
