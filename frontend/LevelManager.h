#pragma once
// The classic level list: lock images and a highlight follow the stored "unlockedLevel"; a level
// button picks its level (one past the last unlocked is ignored), and play opens "GamePlay".
#include <vector>

#include "platform/core/Engine.h"

class LevelManager : public sd::Behaviour {
    SD_COMPONENT(LevelManager, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> levels;      // the buttons (they pass their index)
    std::vector<sd::Ref<sd::GameObject>> lockImages;  // one per level
    std::vector<sd::Ref<sd::GameObject>> selected;    // one highlight per level
    sd::Ref<sd::GameObject> loadingPanel;

    void onEnable() override;
    void start() override;

    void selectLevel(int LevelNumber);
    void gotoGameplay();
    void levelCheck();

    static void describe(sd::Describe<LevelManager>& d) {
        d.field("levels", &LevelManager::levels)
            .field("lockImages", &LevelManager::lockImages)
            .field("selected", &LevelManager::selected)
            .field("loadingPanel", &LevelManager::loadingPanel)
            .op("selectLevel", &LevelManager::selectLevel)
            .op("gotoGameplay", &LevelManager::gotoGameplay)
            .op("levelCheck", &LevelManager::levelCheck);
    }
};
