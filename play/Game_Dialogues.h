#pragma once
// The user-interface objects of the TK level controller: banners, dialogues, reward labels,
// the pause menu, the loading screen, the level clock and the objective panel.
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

struct Game_Dialogues {
    sd::Ref<sd::GameObject> levelCompleteText;  // completion banner
    sd::Ref<sd::GameObject> LevelComplete;      // complete dialogue
    sd::Ref<sd::GameObject> levelFailedText;    // failure banner
    sd::Ref<sd::GameObject> LevelFailed;        // failed dialogue
    sd::Ref<sd::Text> levelCompleteGem;         // may be missing: then no gem reward
    sd::Ref<sd::Text> levelCompleteReward;
    sd::Ref<sd::GameObject> gameCompleteRewardCoinsObj;
    sd::Ref<sd::GameObject> gameCompleteRewardGemsObj;
    sd::Ref<sd::GameObject> doubleRewardBtn;
    sd::Ref<sd::GameObject> PauseMenu;
    sd::Ref<sd::GameObject> LoadingScreen;
    sd::Ref<sd::GameObject> Timer;
    sd::Ref<sd::Text> Timer_txt;
    sd::Ref<sd::GameObject> objectivePanel;
    sd::Ref<sd::Text> objectiveText;

    static void describe(sd::Describe<Game_Dialogues>& d) {
        d.field("levelCompleteText", &Game_Dialogues::levelCompleteText)
            .field("LevelComplete", &Game_Dialogues::LevelComplete)
            .field("levelFailedText", &Game_Dialogues::levelFailedText)
            .field("LevelFailed", &Game_Dialogues::LevelFailed)
            .field("levelCompleteGem", &Game_Dialogues::levelCompleteGem)
            .field("levelCompleteReward", &Game_Dialogues::levelCompleteReward)
            .field("gameCompleteRewardCoinsObj", &Game_Dialogues::gameCompleteRewardCoinsObj)
            .field("gameCompleteRewardGemsObj", &Game_Dialogues::gameCompleteRewardGemsObj)
            .field("doubleRewardBtn", &Game_Dialogues::doubleRewardBtn)
            .field("PauseMenu", &Game_Dialogues::PauseMenu)
            .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
            .field("Timer", &Game_Dialogues::Timer)
            .field("Timer_txt", &Game_Dialogues::Timer_txt)
            .field("objectivePanel", &Game_Dialogues::objectivePanel)
            .field("objectiveText", &Game_Dialogues::objectiveText);
    }
};
