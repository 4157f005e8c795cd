/*
 * Runs the garage display: which car is on show, its labels and buttons, its purchase, and the
 * scene change that follows a choice. back, nextcar and previouscar share one sequence: disable
 * both arrows, destroy the old copy, set currentcar, call GetPlayerInfo, then spawnDisplayCopy.
 * That last call schedules carfunc, which enables the arrows again after a short rest, so no arrow
 * step can start while a new car settles. The firstcar and lastcar flags carry the end-of-roster
 * state across that delay. Ownership is read from the preference store, and update eases the stat
 * bars towards the current car's values.
 */
#include "garage/garageset.h"

#include <algorithm>

#include "frontend/LoadScene.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "garage/CarOwnership.h"
#include "garage/UiRefs.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/PrefKeys.h"
#include "state/TK_SaveData.h"

SD_REGISTER(garageset)

using garage::setInteractable;
using garage::show;

// The pointer goes into Players, so it holds only while that vector is not resized. Null for an
// index outside the roster.
PlayerAttributes11* garageset::current() {
    if (currentcar < 0 || static_cast<size_t>(currentcar) >= Players.size()) return nullptr;
    return &Players[static_cast<size_t>(currentcar)];
}

bool garageset::owned(const PlayerAttributes11& p) {
    return garage::carOwned(engine().prefs(), p.playerID, warned_, "garageset");
}

// Changes only whether the arrows react; they stay visible.
void garageset::setArrows(bool next, bool previous) {
    setInteractable(button1, next);
    setInteractable(prebutton, previous);
}

void garageset::start() {
    iscarfound = false;
    auto& prefs = engine().prefs();
    // Runs once per store: "precar" is reset until "startgame" holds 3, and later visits keep it.
    if (prefs.getInt("startgame") != 3) {
        prefs.setInt("precar", 0);
        prefs.setInt("startgame", 3);
    }
    instance = sd::Ref<garageset>(this);
    TestDriveReward::instance = this;
    setArrows(true, false);
    back();
}

// Shows the owned car with the highest index: with cars 0, 2 and 5 owned, it opens on 5. When none
// is owned, car 0 is shown anyway.
void garageset::back() {
    for (int i = static_cast<int>(Players.size()) - 1; i >= 0; --i) {
        if (!owned(Players[static_cast<size_t>(i)])) continue;
        iscarfound = true;
        setArrows(false, false);
        if (sd::GameObject* old = currentcar1.get()) engine().destroy(*old);
        currentcar = i;
        GetPlayerInfo();
        spawnDisplayCopy(0.6f);
        break;
    }
    if (!iscarfound) {
        firstcar = true;
        setArrows(false, false);
        if (sd::GameObject* old = currentcar1.get()) engine().destroy(*old);
        currentcar = 0;
        GetPlayerInfo();
        spawnDisplayCopy(0.6f);
    }
    // Setting this after the spawn still works, because carfunc reads it only when the delay ends.
    if (currentcar == 0) firstcar = true;
    iscarfound = false;
}

// Expects the caller to have destroyed the previous copy, since currentcar1 is overwritten here.
void garageset::spawnDisplayCopy(float restSeconds) {
    PlayerAttributes11* p = current();
    sd::GameObject* tmpl = p ? p->PlayerObject.get() : nullptr;
    sd::GameObject* point = Point.get();
    if (currentcar == kLastCar) lastcar = true;
    if (tmpl && point) {
        // The last car may take its position from Point1, but its rotation still comes from Point.
        sd::GameObject* at = currentcar == kLastCar && Point1 ? Point1.get() : point;
        sd::GameObject& copy = engine().instantiate(*tmpl, at->transform().position(), point->transform().rotation());
        currentcar1 = sd::Ref<sd::GameObject>(copy);
        if (auto* car = copy.getComponent<sd::CarController>()) car->canControl = false;
        if (sd::GameObject* audio = copy.findChild("All Audio Sources")) audio->setActive(false);
    } else {
        sd::logWarning(sd::cat("garageset: car ", currentcar, " has no car model or display point to show"));
    }
    // Scheduled even when nothing could be shown; otherwise the arrows would stay disabled.
    invoke("carfunc", restSeconds);
}

void garageset::nextcar() {
    // carfunc disables the next arrow at kLastCar, not at the roster's size, so this test keeps
    // currentcar inside a shorter roster. With 4 cars, 3 + 1 >= 4 stops the step.
    if (static_cast<size_t>(currentcar) + 1 >= Players.size()) {
        sd::logWarning("garageset: nextcar on the last car of the roster ignored");
        return;
    }
    setArrows(false, false);
    if (sd::GameObject* old = currentcar1.get()) engine().destroy(*old);
    ++currentcar;
    GetPlayerInfo();
    spawnDisplayCopy(0.6f);
}

void garageset::previouscar() {
    if (currentcar <= 0) {
        sd::logWarning("garageset: previouscar on the first car of the roster ignored");
        return;
    }
    setArrows(false, false);
    if (sd::GameObject* old = currentcar1.get()) engine().destroy(*old);
    --currentcar;
    GetPlayerInfo();
    if (currentcar == 0) firstcar = true;
    spawnDisplayCopy(1.0f);  // never car 9 here: always the first display point
}

// Enables both arrows, then disables the one that would leave the roster. Each flag is cleared
// once used, so it affects a single stop.
void garageset::carfunc() {
    setArrows(true, true);
    if (lastcar) {
        setInteractable(button1, false);
        lastcar = false;
    } else if (firstcar) {
        setInteractable(prebutton, false);
        firstcar = false;
    }
}

void garageset::GetPlayerInfo() {
    PlayerAttributes11* p = current();
    if (!p) {
        sd::logWarning(sd::cat("garageset: car ", currentcar, " is not in the roster of ", Players.size()));
        return;
    }
    sd::GameObject* nameParent = carname ? carname->gameObject().parent() : nullptr;
    auto nameChild = [&](size_t i, bool on) {
        if (nameParent)
            if (sd::GameObject* c = nameParent->child(i)) c->setActive(on);
    };
    if (currentcar == kLastCar) {
        tk::setActive(limotext, true);
        tk::setLabel(carname, "Cadillac DTS\n Sedan 2009 ");
        nameChild(0, false);
        nameChild(1, true);
    } else {
        tk::setActive(limotext, false);
        nameChild(1, false);
        nameChild(0, true);
        sd::GameObject* model = p->PlayerObject.get();
        tk::setLabel(carname, "Rolls Royce\n" + (model ? model->name : std::string()));
        // Only an object standing in the scene is activated; a template is left as it is.
        if (model && !model->isTemplate()) model->setActive(true);
    }
    // Must come before the flags are read: it rewrites Locked and UnlockThroughCoins in the entry
    // p points to.
    checkPlayerPurchasing();
    auto& ui = Selection_UI;
    if (p->UnlockThroughCoins) {
        tk::setActive(pricetag, true);
        show(ui.BuyButton, true);
        show(ui.testdrive, true);
        tk::setLabel(ui.playerPrice, "Price: " + std::to_string(p->CoinsPrice));
    } else {
        tk::setActive(pricetag, false);
        show(ui.testdrive, false);
        show(ui.BuyButton, false);
        show(ui.playerPrice, false);
    }
    // Runs after the coin block and so has the last word on the buy button. It also hides limotext
    // again once the last car is owned.
    if (p->Locked) {
        show(ui.BuyButton, true);
        tk::setActive(ui.priceObject, true);
        show(ui.PlayBtn, false);
    } else {
        tk::setActive(limotext, false);
        show(ui.PlayBtn, true);
        show(ui.BuyButton, false);
        tk::setActive(ui.priceObject, false);
    }
}

void garageset::checkPlayerPurchasing() {
    // Starts at 1, so car 0 keeps the flags set in the scene.
    for (size_t i = 1; i < Players.size(); ++i) {
        const bool has = owned(Players[i]);
        Players[i].Locked = !has;
        Players[i].UnlockThroughCoins = !has;
    }
}

void garageset::buycoins() {
    PlayerAttributes11* p = current();
    if (!p || !p->UnlockThroughCoins) return;
    TK_SaveData& save = TK_SaveData::Instance();
    if (save.Coins() < p->CoinsPrice) {
        tk::setActive(notenough, true);
        tk::vibrate(engine());
        invoke("myfunc", 1.5f);
        return;
    }
    save.Coins(save.Coins() - p->CoinsPrice);
    // Stored before GetPlayerInfo, which works out the lock flags from the store again; without
    // this the car would show as locked once more.
    engine().prefs().setString(prefKey("UnlockedPlayer", p->playerID), kPurchased);
    p->Locked = false;
    GetPlayerInfo();
}

void garageset::myfunc() { tk::setActive(notenough, false); }

// Only asks for the video; testdrive1 is what prepares the drive.
void garageset::testdrive() { tk::requestRewardVideo(engine(), "test_drive"); }

void garageset::testdrive1() {
    auto& prefs = engine().prefs();
    // Saves the earlier choice before "carnum" is overwritten: with car 2 chosen and car 5 on
    // display, "precar" becomes 2 and "carnum" 5.
    prefs.setInt("precar", prefs.getInt("carnum"));
    prefs.setInt("modes", 4);
    prefs.setInt("carnum", currentcar);
    LoadScene::SceneName = "TK_Gameplay";
    tk::setActive(LoadingScreen, true);
}

// Does not test ownership itself; GetPlayerInfo shows the play button only for a car that is not
// Locked.
void garageset::CarSelection1() {
    engine().prefs().setInt("carnum", currentcar);
    tk::setActive(LoadingScreen, true);
    LoadScene::SceneName = std::string(sceneName(Selection_UI.NextScene));
    engine().loadScene(LoadScene::SceneName);
}

void garageset::update() {
    PlayerAttributes11* p = current();
    if (!p) return;
    // The share of the remaining gap closed per frame. At time scale 1, a stat of 80 takes an
    // empty bar to 0.24, then 0.408, and on towards 0.8. A time scale of 0 freezes the bars, and
    // the clamp prevents overshoot at high ones.
    const float t = sd::clamp01(0.3f * engine().time().timeScale);
    auto ease = [t](const sd::Ref<sd::Image>& bar, int stat) {
        if (sd::Image* b = bar.get()) {
            const float target = static_cast<float>(stat) / 100.0f;
            b->setFillAmount(b->fillAmount() + (target - b->fillAmount()) * t);
        }
    };
    ease(Selection_UI.Speed_Bar, p->Speed);
    // The handling bar is fed from Health.
    ease(Selection_UI.Handling_Bar, p->Health);
    ease(Selection_UI.Acceleration_Bar, p->Acceleration);
    ease(Selection_UI.Grip_Bar, p->Grip);
}
