/*
 * Sets up a classic level from the stored preferences and moves the player between playing,
 * results and other scenes. Enabling in level mode hides the levels, shows the selected one and
 * creates the car at the start point of the same index. Results and buttons then act on shared
 * state: the engine's time scale, the panels, and the keys "LevelSelected" and "unlockedLevel",
 * which carry progress into the next scene load.
 */
#include "play/GameManager.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/ClassicWallet.h"
#include "play/Show.h"

SD_REGISTER(GameManager)

namespace {
constexpr float kBoostAcceleration = 1000.0f;  // m/s² for one physics step: a kick of 20 m/s

template <class T>
bool inList(int i, const std::vector<T>& list) {
    return i >= 0 && static_cast<size_t>(i) < list.size();
}
}  // namespace

void GameManager::onEnable() {
    sd::PreferenceStore& prefs = engine().prefs();
    if (prefs.getInt("Mode") != 1) return;  // the endless scene places its own car
    for (auto& level : Levels) tk::setActive(level, false);
    int level = prefs.getInt("LevelSelected");
    if (level > kLastLevel) prefs.setInt("LevelSelected", 0);
    if (level < 0) {
        sd::logWarning(sd::cat("GameManager: the stored level ", level, " is negative; playing level 0"));
        prefs.setInt("LevelSelected", 0);
    }
    // Read again through selectedLevel, since the value above may have been replaced in the store
    // and may still lie beyond this scene's list.
    level = selectedLevel();
    if (inList(level, Levels)) tk::setActive(Levels[static_cast<size_t>(level)], true);

    const CarStats* car = selectedCar();
    sd::GameObject* model = car ? car->CarModel.get() : nullptr;
    sd::GameObject* start = inList(level, startPosition) ? startPosition[static_cast<size_t>(level)].get() : nullptr;
    // By now the level is already visible, so a missing model or start point leaves a level
    // without a car.
    if (!model || !start) {
        sd::logError("GameManager: no car template or no start point for the level; no car is created");
        return;
    }
    engine().instantiate(*model, start->transform().position(), start->transform().rotation());
}

int GameManager::selectedLevel() const {
    const int stored = engine().prefs().getInt("LevelSelected");
    if (stored <= kLastLevel && inList(stored, Levels)) return stored;
    // Values outside 0 to 18 fall back to 0 without a warning here, as onEnable has its own
    // handling for them.
    if (stored >= 0 && stored <= kLastLevel)
        sd::logWarning(sd::cat("GameManager: level ", stored, " is not in the scene's ", Levels.size(),
                               " levels; playing level 0"));
    return 0;
}

const CarStats* GameManager::selectedCar() const {
    if (carsStatsValue.empty()) return nullptr;
    const int stored = engine().prefs().getInt("Car");
    // The pointer leads into carsStatsValue itself, so it holds only while that list is not
    // resized.
    if (inList(stored, carsStatsValue)) return &carsStatsValue[static_cast<size_t>(stored)];
    sd::logWarning(sd::cat("GameManager: car ", stored, " is not in the classic roster (", carsStatsValue.size(),
                           " cars); driving car 0"));
    return &carsStatsValue.front();
}

void GameManager::start() {
    instance = sd::Ref<GameManager>(this);
    engine().time().timeScale = 1;
    reviveCounting = 10;
    tk::setLabel(countDown, std::to_string(static_cast<int>(reviveCounting)));
}

void GameManager::onLevelComplete() {
    engine().time().timeScale = 1;
    tk::setActive(levelCompletePanel, true);
    tk::setActive(gameplayCanvas, false);
    tk::setLabel(levelCompleteText, std::to_string(classic::readCash(engine().prefs(), "GameManager")));
    // The clear opens the next level whichever button the player leaves by.
    openNextLevel();
}

void GameManager::openNextLevel() {
    sd::PreferenceStore& prefs = engine().prefs();
    const int unlocked = prefs.getInt("unlockedLevel");
    // Only a clear of the newest open level counts. With 4 selected and 4 unlocked, 5 opens; a
    // second call compares 4 with 5 and does nothing. At 18 there is no further level to open.
    if (prefs.getInt("LevelSelected") == unlocked && unlocked != kLastLevel)
        prefs.setInt("unlockedLevel", unlocked + 1);
}

void GameManager::onLevelFailed() {
    engine().time().timeScale = 1;
    tk::setActive(levelFailedPanel, true);
    tk::setActive(gameplayCanvas, false);
}

void GameManager::NextBtn() {
    sd::PreferenceStore& prefs = engine().prefs();
    const int selected = prefs.getInt("LevelSelected");
    // This must come before "LevelSelected" moves on. After a clear of 4 has opened 5, storing 5
    // first would make selected and unlocked equal again and open 6 unplayed.
    openNextLevel();  // done at the clear already; Next called by itself still opens it
    prefs.setInt("LevelSelected", selected == kLastLevel ? 0 : selected + 1);
    engine().loadScene("GamePlay");
}

void GameManager::Restart() {
    // Pause leaves the time scale at 0, so it is put back before the scene is loaded again.
    engine().time().timeScale = 1;
    engine().loadScene(std::string(engine().activeSceneName()));
}

void GameManager::MainMenu() {
    engine().time().timeScale = 1;
    engine().loadScene("MainMenu");
}

void GameManager::Pause() {
    tk::setActive(PausePanel, true);
    engine().time().timeScale = 0;
}

void GameManager::Resume() {
    engine().time().timeScale = 1;
    tk::setActive(PausePanel, false);
}

void GameManager::carNos() {
    // The push goes along the car's own heading, so it helps on every stretch of road.
    sd::CarController* car = engine().findObjectOfType<sd::CarController>();
    sd::Rigidbody* body = car ? car->rigidbody() : nullptr;
    if (!body) return;
    body->addForce(car->transform().forward() * kBoostAcceleration, sd::ForceMode::Acceleration);
}
