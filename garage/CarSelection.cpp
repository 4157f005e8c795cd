/*
 * Steps through a row of cars, sells or unlocks the one on show and stores it as the choice. The
 * index i ties the methods together: Next and Previous move it, show() redraws the screen from it,
 * and Buy and the video reward act on the car it points at. Ownership lives in the preferences as
 * the value 1 under the car's key, and the play and buy buttons follow it.
 */
#include "garage/CarSelection.h"

#include "ads/AdCalls.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/PrefKeys.h"

SD_REGISTER(CarSelection)

void CarSelection::describe(sd::Describe<CarSelection>& d) {
    d.field("cars", &CarSelection::cars)
        .field("prices", &CarSelection::prices)
        .field("playbtn", &CarSelection::playbtn)
        .field("buybtn", &CarSelection::buybtn)
        .field("coinsCar", &CarSelection::coinsCar)
        .field("Pricetxt", &CarSelection::Pricetxt)
        .field("coins", &CarSelection::coins)
        .field("i", &CarSelection::i)
        .field("prv_hide", &CarSelection::prv_hide)
        .field("NXTBTN", &CarSelection::NXTBTN)
        .field("BCKBTN", &CarSelection::BCKBTN)
        .field("mainMenu", &CarSelection::mainMenu)
        .field("carselection", &CarSelection::carselection)
        .field("loading", &CarSelection::loading)
        .field("cash", &CarSelection::cash)
        .op("Next", &CarSelection::Next)
        .op("Previous", &CarSelection::Previous)
        .op("Buy", &CarSelection::Buy)
        .op("Play_Game", &CarSelection::Play_Game)
        .op("back", &CarSelection::back)
        .op("watchadColor", &CarSelection::watchadColor)
        .op("rewardCash_unlock_color", &CarSelection::rewardCash_unlock_color);
}

// The reward subscription lasts only while the component is enabled. The token is cleared on
// disable, so a repeated disable has nothing left to remove.
void CarSelection::onEnable() {
    rewardToken_ = AdCalls::add_OnRewardCompleted(*this, &CarSelection::onReward);
}

void CarSelection::onDisable() {
    if (rewardToken_) AdCalls::remove_OnRewardCompleted(rewardToken_);
    rewardToken_ = {};
}

// The mediator's dispatch pays nothing for "cars"; the picker grants it itself.
void CarSelection::onReward(const std::string& tag) {
    if (tag == "cars") rewardCash_unlock_color();
}

void CarSelection::start() {
    auto& prefs = engine().prefs();
    prefs.setInt("GoldAmount", prefs.getInt("GoldAmount"));
    tk::setActive(prv_hide, false);
    // Car 0 is marked as owned before show() first reads ownership, so the fallback below lands on
    // a playable car.
    prefs.setInt(prefKey("car", 0), 1);
    i = prefs.getInt("selectedCar");
    if (cars.empty()) return;
    // With five cars, a stored 7 or -1 becomes 0; show() then finds car 0 owned and overwrites the
    // bad stored value.
    if (i < 0 || i >= static_cast<int>(cars.size())) {
        sd::logWarning(
            sd::cat("CarSelection: stored \"selectedCar\" ", i, " is out of range; showing car 0"));
        i = 0;
    }
    show();
}

// Reaching an owned car also selects it. Stepping from owned car 0 to locked car 1 leaves
// "selectedCar" at 0.
void CarSelection::show() {
    if (i < 0 || i >= static_cast<int>(cars.size())) return;
    for (auto& c : cars) tk::setActive(c, false);
    tk::setActive(cars[i], true);
    tk::setLabel(Pricetxt, i < static_cast<int>(prices.size()) ? std::to_string(prices[i]) : "0");
    auto& prefs = engine().prefs();
    if (prefs.getInt(prefKey("car", i)) == 1) {
        tk::setActive(playbtn, true);
        tk::setActive(buybtn, false);
        prefs.setInt("selectedCar", i);
    } else {
        tk::setActive(playbtn, false);
        tk::setActive(buybtn, true);
    }
    tk::setActive(BCKBTN, i != 0);
    tk::setActive(NXTBTN, i != static_cast<int>(cars.size()) - 1);
}

void CarSelection::Next() {
    // The size is cast to int before subtracting, so an empty list gives -2 instead of wrapping
    // around. With five cars, 3 moves to 4 and 4 stays.
    if (i <= static_cast<int>(cars.size()) - 2) i += 1;
    show();
}

void CarSelection::Previous() {
    if (i > 0) i -= 1;
    show();
}

void CarSelection::Buy() {
    auto& prefs = engine().prefs();
    // A car without a price entry costs 0, matching the "0" that show() prints.
    const int price = i >= 0 && i < static_cast<int>(prices.size()) ? prices[i] : 0;
    // An exact balance is enough: 500 gold at a price of 500 leaves 0. With less, nothing is
    // written and the buy button stays.
    if (prefs.getInt("GoldAmount") >= price) {
        prefs.setInt(prefKey("car", i), 1);
        prefs.setInt("GoldAmount", prefs.getInt("GoldAmount") - price);
    }
    const bool owned = prefs.getInt(prefKey("car", i)) == 1;
    tk::setActive(playbtn, owned);
    tk::setActive(buybtn, !owned);
    if (owned) prefs.setInt("selectedCar", i);
}

void CarSelection::Play_Game() {
    if (AdMediator* ads = tk::findAdMediator(engine())) ads->Unity_Admob();
}

void CarSelection::back() {
    tk::setActive(mainMenu, true);
    tk::setActive(carselection, false);
}

void CarSelection::watchadColor() { tk::requestRewardVideo(engine(), "cars"); }

// Writes the same two keys as a purchase but takes no gold.
void CarSelection::rewardCash_unlock_color() {
    tk::setActive(playbtn, true);
    tk::setActive(buybtn, false);
    auto& prefs = engine().prefs();
    prefs.setInt(prefKey("car", i), 1);
    prefs.setInt("selectedCar", i);
}

void CarSelection::update() {
    // Reading the balance every frame means Buy need not refresh this label.
    tk::setLabel(coins, std::to_string(engine().prefs().getInt("GoldAmount")));
}
