#include "garage/playerSelection11.h"

#include "garage/UiRefs.h"
#include "play/Show.h"

SD_REGISTER(playerSelection11)

using garage::show;

void playerSelection11::awake() { instance = sd::Ref<playerSelection11>(this); }

void playerSelection11::GetPlayerInfo() {
    showCurrentObject();
    PlayerAttributes* p = currentCar();
    auto& ui = Selection_UI;
    if (p && p->UnlockThroughCoins) {
        show(ui.BuyButton, true);  // the other two route buttons are left as they are
    } else {
        show(ui.BuyButton, false);
        show(ui.buywithGems, false);
        show(ui.buywithWatchVideo, false);
    }
    showPrice();
    checkPlayerPurchasing();
    showLock(p);
    showArrows();
}

void playerSelection11::BackBtn() {
    playBtnSound();
    tk::setActive(Selection_UI.LoadingScreen, true);
}

void playerSelection11::cutmizationActive() { playBtnSound(); }

// No scene change of its own: the loading screen's loader changes the scene.
void playerSelection11::levelStart() {}
