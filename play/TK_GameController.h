#pragma once
// The level controller of the TK gameplay scene: spawns the chosen car, keeps the current
// level's object, runs the optional level clock, owns the complete and failed dialogues with
// their one-second delayed appearance, grants the level reward and serves the in-level buttons
// (next, restart, main menu, pause, resume, double reward).
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/CallbackList.h"
#include "play/Game_Dialogues.h"
#include "play/Level_Data.h"
#include "play/Scenes.h"
#include "play/TemplateList.h"

class TK_GameController : public sd::Behaviour {
    SD_COMPONENT(TK_GameController, sd::Behaviour)
  public:
    // The scene's controller, set when it awakes.
    static inline sd::Ref<TK_GameController> instance;

    Scenes PreviousScene = Scenes::TK_LevelSelection;
    Scenes MainMenu = Scenes::TK_MainMenu;
    std::vector<sd::Ref<sd::GameObject>> players;  // car templates by "carnum"
    int playableLevels = 0;
    std::vector<Level_Data> levels;  // by TK_SaveData.CurrentLevel
    Game_Dialogues Game_Elements;
    sd::CallbackList LevelCompleteEvent;
    sd::CallbackList LevelFailedEvent;
    sd::CallbackList LevelStartEvent;
    bool isTimerEnabled = false;
    bool TimerPaused = false;
    float LevelTime = 0;
    sd::Ref<sd::GameObject> nosbutton;
    // Builds the real template of a car the scene holds only a stand-in for
    // (play/TemplateList.h). Set by the scene's builder, not a scene field.
    tk::TemplateMaker makeCar;

    void awake() override;
    void start() override;

    void levelCompleted();
    void NextBtn();
    void restart();
    void mainMenu();
    void gamePause();
    void resume();
    void doubleRewardBtn();
    void doubleTheReward();
    void GameTimer();

    // The car template the stored "carnum" picks: car 0 when the stored index is not in the
    // list (logged once, at start). Null only when the list has no usable car.
    sd::GameObject* chosenCarTemplate() const;
    // The record TK_SaveData.CurrentLevel picks, or the last record when the index is beyond
    // the list. Null when there are no records.
    Level_Data* currentLevel();

    // The clock's display values, for tests and the runner.
    int displayMinutes() const { return minutes; }
    int displaySeconds() const { return seconds; }
    const std::string& displayTime() const { return time; }

    static void describe(sd::Describe<TK_GameController>& d) {
        d.field("PreviousScene", &TK_GameController::PreviousScene)
            .field("MainMenu", &TK_GameController::MainMenu)
            .field("players", &TK_GameController::players)
            .field("playableLevels", &TK_GameController::playableLevels)
            .field("levels", &TK_GameController::levels)
            .field("Game_Elements", &TK_GameController::Game_Elements)
            .field("LevelCompleteEvent", &TK_GameController::LevelCompleteEvent)
            .field("LevelFailedEvent", &TK_GameController::LevelFailedEvent)
            .field("LevelStartEvent", &TK_GameController::LevelStartEvent)
            .field("minutes", &TK_GameController::minutes)
            .field("seconds", &TK_GameController::seconds)
            .field("time", &TK_GameController::time)
            .field("isTimerEnabled", &TK_GameController::isTimerEnabled)
            .field("TimerPaused", &TK_GameController::TimerPaused)
            .field("LevelTime", &TK_GameController::LevelTime)
            .field("nosbutton", &TK_GameController::nosbutton)
            .op("levelCompleted", &TK_GameController::levelCompleted)
            .op("NextBtn", &TK_GameController::NextBtn)
            .op("restart", &TK_GameController::restart)
            .op("mainMenu", &TK_GameController::mainMenu)
            .op("gamePause", &TK_GameController::gamePause)
            .op("resume", &TK_GameController::resume)
            .op("doubleRewardBtn", &TK_GameController::doubleRewardBtn)
            .op("doubleTheReward", &TK_GameController::doubleTheReward)
            .op("GameTimer", &TK_GameController::GameTimer);
    }

  private:
    void spawnCar();
    void activateLevel();
    void checkLevelReward();
    void reloadScene();
    void setCarAudio(bool on);
    sd::Sequence failedSequence();
    sd::Sequence completeSequence();

    int minutes = 0;
    int seconds = 0;
    std::string time;
};
