#pragma once
// A reduced TK car selection screen: no scene names, camera or customization link. Its play and
// back actions only raise the loading screen, whose own loader changes the scene.
#include "garage/CarSelectionScreen.h"

class playerSelection11 : public CarSelectionScreen {
    SD_COMPONENT(playerSelection11, CarSelectionScreen)
  public:
    // The screen on display, set when it wakes.
    static inline sd::Ref<playerSelection11> instance;

    void awake() override;
    void GetPlayerInfo() override;
    void BackBtn();
    void cutmizationActive();

    static void describe(sd::Describe<playerSelection11>& d) {
        d.op("GetPlayerInfo", &playerSelection11::GetPlayerInfo)
            .op("BackBtn", &playerSelection11::BackBtn)
            .op("cutmizationActive", &playerSelection11::cutmizationActive);
    }

  protected:
    void levelStart() override;
};
