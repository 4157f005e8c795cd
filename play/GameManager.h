#pragma once
// The level controller of the classic scene "GamePlay". In level mode ("Mode" 1) it shows the
// selected one of the nineteen levels and creates the chosen classic car at that level's start
// point; the car's trigger handler (PlayerDetection) reports the finish, a failure volume
// reports a fall. It shows the result panels, opens the next level and serves the pause,
// restart, main-menu and boost buttons. The endless scene uses it for its panels and buttons
// only ("Mode" 2: no level, no car).
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "play/CarStats.h"

class GameManager : public sd::Behaviour {
    SD_COMPONENT(GameManager, sd::Behaviour)
  public:
    static constexpr int kLastLevel = 18;  // levels 0 to 18

    // The scene's controller, set when it starts.
    static inline sd::Ref<GameManager> instance;

    std::vector<CarStats> carsStatsValue;  // by "Car"
    std::vector<sd::Ref<sd::GameObject>> Levels;
    std::vector<sd::Ref<sd::GameObject>> startPosition;
    sd::Ref<sd::GameObject> levelCompletePanel, levelFailedPanel, PausePanel;
    sd::Ref<sd::GameObject> RccCanvas;       // driving controls (hidden at a failure volume)
    sd::Ref<sd::GameObject> gameplayCanvas;  // driving interface, hidden with a result panel
    sd::Ref<sd::GameObject> checkPoint;      // last checkpoint passed
    sd::Ref<sd::Text> levelCompleteText;     // the "Cash" balance on the complete panel
    sd::Ref<sd::Text> countDown;
    sd::Ref<sd::Text> gameCoins;  // written by PlayerDetection
    float reviveCounting = 10;

    // Declared for the scene; no operation uses them.
    sd::Ref<sd::GameObject> EndlessPosition, revivePanel, reviveSimpleBtn, reviveWatchVideo;
    sd::Ref<sd::GameObject> reviveFilled;
    int num = 0, reviveCount = 0, activeLevel = 0;
    bool reviveOn = false, GameRunning = false;

    void onEnable() override;
    void start() override;

    void onLevelComplete();
    void onLevelFailed();
    void NextBtn();
    void Restart();
    void MainMenu();
    void Pause();
    void Resume();
    void carNos();

    // The level index and car entry this scene plays: the stored values, or 0 where they lie
    // outside the lists (logged).
    int selectedLevel() const;
    const CarStats* selectedCar() const;

  private:
    // A clear of the highest open level opens the next one (up to the last).
    void openNextLevel();

  public:
    static void describe(sd::Describe<GameManager>& d) {
        d.field("carsStatsValue", &GameManager::carsStatsValue)
            .field("Levels", &GameManager::Levels)
            .field("startPosition", &GameManager::startPosition)
            .field("EndlessPosition", &GameManager::EndlessPosition)
            .field("levelCompletePanel", &GameManager::levelCompletePanel)
            .field("levelFailedPanel", &GameManager::levelFailedPanel)
            .field("PausePanel", &GameManager::PausePanel)
            .field("revivePanel", &GameManager::revivePanel)
            .field("reviveSimpleBtn", &GameManager::reviveSimpleBtn)
            .field("reviveWatchVideo", &GameManager::reviveWatchVideo)
            .field("reviveFilled", &GameManager::reviveFilled)
            .field("RccCanvas", &GameManager::RccCanvas)
            .field("gameplayCanvas", &GameManager::gameplayCanvas)
            .field("checkPoint", &GameManager::checkPoint)
            .field("levelCompleteText", &GameManager::levelCompleteText)
            .field("countDown", &GameManager::countDown)
            .field("gameCoins", &GameManager::gameCoins)
            .field("reviveCounting", &GameManager::reviveCounting)
            .field("num", &GameManager::num)
            .field("reviveCount", &GameManager::reviveCount)
            .field("activeLevel", &GameManager::activeLevel)
            .field("reviveOn", &GameManager::reviveOn)
            .field("GameRunning", &GameManager::GameRunning)
            .op("onLevelComplete", &GameManager::onLevelComplete)
            .op("onLevelFailed", &GameManager::onLevelFailed)
            .op("NextBtn", &GameManager::NextBtn)
            .op("Restart", &GameManager::Restart)
            .op("MainMenu", &GameManager::MainMenu)
            .op("Pause", &GameManager::Pause)
            .op("Resume", &GameManager::Resume)
            .op("carNos", &GameManager::carNos);
    }
};
