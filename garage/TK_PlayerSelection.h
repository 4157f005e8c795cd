#pragma once
// The full TK car selection screen: the car at `current`, its three stat bars, the unlock
// routes (coins, gems, rewarded video), the link to the customization panel in the same scene
// (`onCustomization`, `backtoPlayerSelection`), the scene camera that panel moves, and play.
//
// The camera: while `defaultPosition` is set it eases back to `cameraDefaultPosition` every
// frame (the customization panel sets it when it closes). Opening the panel clears it, so the
// panel's own camera moves are not fought by the way back.
#include "garage/CarSelectionScreen.h"
#include "platform/ui/CallbackList.h"
#include "play/Scenes.h"

class TK_PlayerSelection : public CarSelectionScreen {
    SD_COMPONENT(TK_PlayerSelection, CarSelectionScreen)
  public:
    // The screen on display, set when it wakes; the customization panel works through it.
    static inline sd::Ref<TK_PlayerSelection> instance;

    Scenes PreviousScene = Scenes::TK_MainMenu;
    Scenes NextScene = Scenes::TK_LevelSelection;
    sd::Ref<sd::GameObject> mainCamera;
    sd::Ref<sd::GameObject> cameraDefaultPosition;
    bool defaultPosition = false;
    bool ifCustomization = false;
    sd::CallbackList onCustomization;
    sd::CallbackList backtoPlayerSelection;

    void awake() override;
    void update() override;

    void GetPlayerInfo() override;
    void BackBtn();
    void cutmizationActive();

    static void describe(sd::Describe<TK_PlayerSelection>& d) {
        d.field("PreviousScene", &TK_PlayerSelection::PreviousScene)
            .field("NextScene", &TK_PlayerSelection::NextScene)
            .field("mainCamera", &TK_PlayerSelection::mainCamera)
            .field("cameraDefaultPosition", &TK_PlayerSelection::cameraDefaultPosition)
            .field("defaultPosition", &TK_PlayerSelection::defaultPosition)
            .field("ifCustomization", &TK_PlayerSelection::ifCustomization)
            .field("onCustomization", &TK_PlayerSelection::onCustomization)
            .field("backtoPlayerSelection", &TK_PlayerSelection::backtoPlayerSelection)
            .op("GetPlayerInfo", &TK_PlayerSelection::GetPlayerInfo)
            .op("BackBtn", &TK_PlayerSelection::BackBtn)
            .op("cutmizationActive", &TK_PlayerSelection::cutmizationActive);
    }

  protected:
    void levelStart() override;
};
