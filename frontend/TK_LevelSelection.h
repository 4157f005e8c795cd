#pragma once
// The screen of scene "TK_LevelSelection": a mode panel with the seven TK modes and a level
// panel of numbered level buttons. A mode button stores the mode ("modes", "playMode");
// mode 1 opens the level panel, the others start at level index 0. Starting a level stores
// "stuntLevels", asks for an interstitial and hands `NextScene` to the loader on the loading
// overlay. Modes 3 and 4 carry lock overlays: mode 3 opens for the screen's visit after a
// rewarded video pays, mode 4 at once and for good ("UnlockMode4").
//
// Level buttons are the buttons below `LevelsPanel`, each named by its level number; they are
// ordered by that number and each passes its position in that order to PlayLevel.
#include <memory>
#include <vector>

#include "ads/RewardOwners.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "play/Scenes.h"

class TK_LevelSelection : public sd::Behaviour, public ModeUnlockReward {
    SD_COMPONENT(TK_LevelSelection, sd::Behaviour)
  public:
    // The live screen (the one that awoke last); the "Mode3" reward unlocks through it.
    static inline sd::Ref<TK_LevelSelection> instance;

    Scenes PreviousScene = Scenes::TK_PlayerSelection;
    Scenes NextScene = Scenes::TK_Gameplay;
    bool Locked = false;
    int PlayableLevels = 6;  // set to 30 when the screen starts
    sd::Ref<sd::GameObject> LoadingScreen;
    sd::Ref<sd::GameObject> LevelsPanel;
    sd::Ref<sd::GameObject> ModeSelection;
    sd::Ref<sd::GameObject> LevelSelection;
    sd::Ref<sd::GameObject> mode3Locked;
    sd::Ref<sd::GameObject> mode4locked;
    sd::Ref<sd::GameObject> loadingscreen1;

    void awake() override;
    void start() override;

    void playMode(int modeID);
    void PlayLevel(int level);
    void BackBtn();
    void mode3Unlocked();
    void mode4Unlocked();
    void unlockMode(int modeNumber) override;
    void CacheButtons();
    void LevelsInit();
    void LevelStart();

    const std::vector<sd::Ref<sd::Button>>& levelButtons() const { return LevelButtons; }

    static void describe(sd::Describe<TK_LevelSelection>& d);

  private:
    sd::Sequence levelStartSequence();
    std::vector<sd::Ref<sd::Button>> LevelButtons;
    std::shared_ptr<sd::AsyncOperation> async;
};
