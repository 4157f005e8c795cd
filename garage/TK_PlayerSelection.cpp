/*
 * Refreshes price, lock, buttons and arrows for the current car in one pass, and moves the game on
 * to the next scene or back. Opening customization goes through a callback list, and the camera
 * flag is cleared before it runs so that the per-frame ease stops competing with the panel.
 */
#include "garage/TK_PlayerSelection.h"

#include "garage/CameraPose.h"
#include "garage/UiRefs.h"
#include "play/Show.h"

SD_REGISTER(TK_PlayerSelection)

using garage::show;

void TK_PlayerSelection::awake() { instance = sd::Ref<TK_PlayerSelection>(this); }

void TK_PlayerSelection::GetPlayerInfo() {
    showCurrentObject();
    PlayerAttributes* p = currentCar();
    auto& ui = Selection_UI;
    // The first route flag set wins, so this block shows at most one purchase button: a car with
    // both the coins and gems flags offers coins. With no car it leaves the buttons alone.
    if (p) {
        if (p->UnlockThroughCoins) {
            show(ui.BuyButton, true);
            show(ui.buywithGems, false);
            show(ui.buywithWatchVideo, false);
        } else if (p->UnlockThroughGems) {
            show(ui.BuyButton, false);
            show(ui.buywithGems, true);
            show(ui.buywithWatchVideo, false);
        } else {
            show(ui.BuyButton, false);
            show(ui.buywithGems, false);
            show(ui.buywithWatchVideo, p->UnlockThroughWatchVideo);
        }
    }
    showPrice();
    checkPlayerPurchasing();
    const bool locked = showLock(p);
    if (ifCustomization) tk::setActive(ui.customizedButton, !locked);
    showArrows();
}

void TK_PlayerSelection::BackBtn() {
    playBtnSound();
    tk::setActive(Selection_UI.LoadingScreen, true);
    engine().loadScene(sceneName(PreviousScene));
}

void TK_PlayerSelection::cutmizationActive() {
    playBtnSound();
    defaultPosition = false;
    onCustomization.invoke();
}

void TK_PlayerSelection::levelStart() {
    // The load replaces this scene by itself once it is ready; the handle is kept for callers.
    async = engine().loadSceneAsync(sceneName(NextScene));
}

void TK_PlayerSelection::update() {
    CarSelectionScreen::update();
    if (defaultPosition) garage::easeCamera(mainCamera, cameraDefaultPosition, engine().time().timeScale);
}
