/*
 * Keeps the level list in step with the stored progress. Enabling it picks the highest unlocked
 * level through selectLevel(), which stores it under "LevelSelected", and then levelCheck() hides
 * the locks of the open levels.
 */
#include "frontend/LevelManager.h"

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "state/GamePlayDataManager.h"

SD_REGISTER(LevelManager)

void LevelManager::onEnable() {
    for (auto& h : selected) tk::setActive(h, false);
    selectLevel(engine().prefs().getInt("unlockedLevel"));
    levelCheck();
}

void LevelManager::start() {
    if (auto* cash = engine().findObjectOfType<GamePlayDataManager>()) cash->updateCash();
}

void LevelManager::selectLevel(int LevelNumber) {
    if (LevelNumber > engine().prefs().getInt("unlockedLevel")) return;
    if (LevelNumber < 0) {
        // Only a tampered "unlockedLevel" gets here; there is no level before the first.
        sd::logWarning(sd::cat("LevelManager: level ", LevelNumber, " does not exist; level 0 is picked"));
        LevelNumber = 0;
    }
    // All highlights are cleared first so that only the picked level stays lit.
    for (auto& h : selected) tk::setActive(h, false);
    engine().prefs().setInt("LevelSelected", LevelNumber);
    // A level beyond the highlight list is still stored; it just has nothing to light.
    if (static_cast<size_t>(LevelNumber) < selected.size()) tk::setActive(selected[static_cast<size_t>(LevelNumber)], true);
}

void LevelManager::levelCheck() {
    const int unlocked = engine().prefs().getInt("unlockedLevel");
    // Indices count from 0, so a stored 2 opens levels 0, 1 and 2. Locks are only hidden here, not
    // shown again.
    for (size_t i = 0; i < lockImages.size(); ++i)
        if (unlocked >= static_cast<int>(i)) tk::setActive(lockImages[i], false);
}

void LevelManager::gotoGameplay() {
    tk::setActive(loadingPanel, true);
    engine().loadScene("GamePlay");
}
