#pragma once
// The simple stunt-level picker: the buttons of the level indices up to the stored
// "unlockedStuntLevel" are opened when it starts; a press of an open level stores its index
// under "stuntLevels" and hides the picker's panel `UI`. Back loads build index 0.
#include <vector>

#include "platform/core/Engine.h"

class LevelSelection : public sd::Behaviour {
    SD_COMPONENT(LevelSelection, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> levels;
    std::vector<sd::Ref<sd::GameObject>> Lock_Images;
    sd::Ref<sd::GameObject> UI;
    sd::Ref<sd::GameObject> LoadingScreen;

    void start() override;
    void OpenLevel(int a);
    void Back();

    int lastPressed() const { return lvlno; }

    static void describe(sd::Describe<LevelSelection>& d) {
        d.field("levels", &LevelSelection::levels)
            .field("Lock_Images", &LevelSelection::Lock_Images)
            .field("UI", &LevelSelection::UI)
            .field("LoadingScreen", &LevelSelection::LoadingScreen)
            .field("lvlno", &LevelSelection::lvlno)
            .op("OpenLevel", &LevelSelection::OpenLevel)
            .op("Back", &LevelSelection::Back);
    }

  private:
    int i = 0;
    int lvlno = 0;
};
