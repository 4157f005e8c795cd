/*
 * Opens the stunt-level buttons allowed by the stored progress once at start, and checks that
 * progress again on each press before storing the choice.
 */
#include "frontend/LevelSelection.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "play/Show.h"

SD_REGISTER(LevelSelection)

void LevelSelection::start() {
    const int unlocked = engine().prefs().getInt("unlockedStuntLevel");
    // Up to and including the unlocked index, as far as both lists reach.
    for (int k = 0; k <= unlocked; ++k) {
        const auto idx = static_cast<size_t>(k);
        // Ends the loop at the shorter list, so a stored index larger than the lists does no harm.
        if (idx >= Lock_Images.size() || idx >= levels.size()) break;
        tk::setActive(Lock_Images[idx], false);
        if (sd::GameObject* g = levels[idx].get())
            if (auto* b = g->getComponent<sd::Button>()) {
                b->setEnabled(true);
                b->interactable = true;
            }
    }
}

void LevelSelection::OpenLevel(int a) {
    // Recorded before the lock check, so lastPressed() also reports a press on a locked level.
    lvlno = a;
    if (a > engine().prefs().getInt("unlockedStuntLevel")) return;
    engine().prefs().setInt("stuntLevels", a);
    tk::setActive(UI, false);
}

void LevelSelection::Back() { engine().loadScene(0); }
