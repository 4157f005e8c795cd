/*
 * Drives a roster through the index `current`, leaving the full refresh to the subclass's
 * GetPlayerInfo. Stepping or granting a car changes the state first and then calls that refresh,
 * which can build on the show helpers here. Coins and gems are paid at once, whereas a video sets
 * videoPending_ and the car is granted when the reward event arrives. Meanwhile update() eases the
 * stat bars toward the current car's values.
 */
#include "garage/CarSelectionScreen.h"

#include "ads/AdCalls.h"
#include "garage/CarOwnership.h"
#include "garage/UiRefs.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/PrefKeys.h"
#include "state/TK_SaveData.h"

SD_REGISTER(CarSelectionScreen)

using garage::show;

// The pointer leads into Players, so it must not be kept across a change to that vector. Null
// means an empty roster or an index outside it, and callers test for it.
PlayerAttributes* CarSelectionScreen::currentCar() {
    if (current < 0 || static_cast<size_t>(current) >= Players.size()) return nullptr;
    return &Players[static_cast<size_t>(current)];
}

void CarSelectionScreen::onEnable() {
    rewardToken_ = AdCalls::add_OnRewardCompleted(*this, &CarSelectionScreen::onReward);
}

void CarSelectionScreen::onDisable() { AdCalls::remove_OnRewardCompleted(rewardToken_); }

void CarSelectionScreen::start() {
    // A time scale left at 0 would freeze the stat bars, because update() multiplies its step by
    // it.
    engine().time().timeScale = 1;
    engine().service<sd::Audio>().setPaused(false);
    if (!currentCar() && !Players.empty()) {
        sd::logWarning(sd::cat(type().name, ": car ", current, " is not in the roster of ", Players.size(),
                               "; showing car 0"));
        // Corrected before the refresh below, which would otherwise start from an index without a
        // car.
        current = 0;
    }
    GetPlayerInfo();
}

void CarSelectionScreen::showCurrentObject() {
    for (size_t i = 0; i < Players.size(); ++i) tk::setActive(Players[i].PlayerObject, static_cast<int>(i) == current);
}

void CarSelectionScreen::showPrice() {
    if (PlayerAttributes* p = currentCar()) tk::setLabel(Selection_UI.playerPrice, std::to_string(p->CoinsPrice));
}

void CarSelectionScreen::showArrows() {
    tk::setActive(Selection_UI.PrevBtn, current != 0);
    // In a roster of five the next arrow disappears at index 4, since 4 + 1 equals the size.
    tk::setActive(Selection_UI.NextBtn, current == 0 || current + 1 != static_cast<int>(Players.size()));
}

// A missing car counts as not locked. For a locked car the three purchase buttons are left as they
// are, so the caller has to choose which to show.
bool CarSelectionScreen::showLock(const PlayerAttributes* p) {
    auto& ui = Selection_UI;
    const bool locked = p && p->Locked;
    show(ui.PlayBtn, !locked);
    tk::setActive(ui.priceObject, locked);
    if (!locked) {
        show(ui.BuyButton, false);
        show(ui.buywithGems, false);
        show(ui.buywithWatchVideo, false);
    }
    return locked;
}

void CarSelectionScreen::checkPlayerPurchasing() {
    // Starts at 1: car 0 is never looked up and keeps the Locked value it has in the roster.
    for (size_t i = 1; i < Players.size(); ++i)
        Players[i].Locked = !garage::carOwned(engine().prefs(), Players[i].playerID, warned_, type().name);
}

void CarSelectionScreen::buyPlayer() {
    PlayerAttributes* p = currentCar();
    if (!p) return;
    TK_SaveData& save = TK_SaveData::Instance();
    // The first flag that is set decides the route. A car marked for both coins and gems can be
    // bought with coins only, even when the coins fall short. Both currencies use CoinsPrice as
    // the amount.
    if (p->UnlockThroughCoins) {
        if (save.Coins() < p->CoinsPrice) return;
        save.Coins(save.Coins() - p->CoinsPrice);
        grant(*p);
    } else if (p->UnlockThroughGems) {
        if (save.Gems() < p->CoinsPrice) return;
        save.Gems(save.Gems() - p->CoinsPrice);
        grant(*p);
    } else if (p->UnlockThroughWatchVideo && tk::findAdMediator(engine())) {
        sd::logError("Calling");
        // Set first: a mediator that cannot show videos pays inside the request.
        videoPending_ = true;
        // A refused request takes the flag back, so a later reward with the same tag is not
        // mistaken for this one.
        if (!tk::requestRewardVideo(engine(), "buyWithWatchVideo")) videoPending_ = false;
    }
}

void CarSelectionScreen::onReward(const std::string& tag) {
    if (tag != "buyWithWatchVideo" || !videoPending_) return;
    // Cleared before the grant, so one request unlocks at most one car.
    videoPending_ = false;
    buyWithWatchVideo();
}

void CarSelectionScreen::buyWithWatchVideo() {
    if (PlayerAttributes* p = currentCar()) grant(*p);
}

void CarSelectionScreen::grant(PlayerAttributes& p) {
    engine().prefs().setString(prefKey("UnlockedPlayer", p.playerID), kPurchased);
    // The roster copy is updated along with the store, so the refresh that follows already sees
    // the car as unlocked.
    p.Locked = false;
    GetPlayerInfo();
    playBtnSound();
}

void CarSelectionScreen::playBtnSound() { tk::playClickSound(engine()); }

void CarSelectionScreen::Next() {
    if (current + 1 >= static_cast<int>(Players.size())) return;
    ++current;
    GetPlayerInfo();
}

void CarSelectionScreen::Previous() {
    if (current <= 0) return;
    --current;
    GetPlayerInfo();
}

void CarSelectionScreen::PlayLevel() {
    playBtnSound();
    TK_SaveData& save = TK_SaveData::Instance();
    // The choice is saved before levelStart() hands over to the subclass, which may change the
    // scene.
    save.finalPlayer(current);
    save.showAd();
    tk::setActive(Selection_UI.LoadingScreen, true);
    levelStart();
}

void CarSelectionScreen::update() {
    PlayerAttributes* p = currentCar();
    if (!p) return;
    // The step is per frame and closes 30% of the remaining gap at time scale 1. For a stat of 80,
    // an empty bar goes to 0.24, then to 0.408, and so on toward 0.8. The clamp keeps a high time
    // scale from overshooting the target.
    const float t = sd::clamp01(0.3f * engine().time().timeScale);
    auto ease = [t](const sd::Ref<sd::Image>& bar, int stat) {
        if (sd::Image* b = bar.get())
            b->setFillAmount(b->fillAmount() + (static_cast<float>(stat) / 100.0f - b->fillAmount()) * t);
    };
    ease(Selection_UI.Speed_Bar, p->Speed);
    ease(Selection_UI.Handling_Bar, p->Health);
    ease(Selection_UI.Acceleration_Bar, p->Acceleration);
}
