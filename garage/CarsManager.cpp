/*
 * Steps the shop's display through the roster and sells the car on show. A step goes through
 * carSelectionBtn, which moves vehicleNum, swaps the display copy and has carCheck redraw the buy
 * button, price and bars. Ownership is read from the preference store whenever it is needed, so
 * carBuy writes the flag there and calls carCheck again to refresh the screen. awake comes first,
 * because it loads vehicleNum and brings it into range.
 */
#include "garage/CarsManager.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/ClassicWallet.h"
#include "play/Show.h"
#include "state/GamePlayDataManager.h"

SD_REGISTER(CarsManager)

namespace {
constexpr float kShopTimeScale = 1.5f;
constexpr float kCelebrationSeconds = 8.0f;  // game time

void notifyCash(sd::Engine& engine) {
    if (auto* cash = engine.findObjectOfType<GamePlayDataManager>()) cash->updateCash();
}
}  // namespace

std::string CarsManager::ownedKey() const { return "unlockedCar" + std::to_string(vehicleNum); }

// Null when vehicleNum is outside the roster, as with an empty one; carCheck and carBuy then do
// nothing.
const CarStats* CarsManager::shown() const {
    if (vehicleNum < 0 || static_cast<size_t>(vehicleNum) >= carsStatsValue.size()) return nullptr;
    return &carsStatsValue[static_cast<size_t>(vehicleNum)];
}

void CarsManager::awake() {
    engine().time().timeScale = kShopTimeScale;
    sd::PreferenceStore& prefs = engine().prefs();
    vehicleNum = prefs.getInt("Car", 0);
    if (vehicleNum < 0 || static_cast<size_t>(vehicleNum) >= carsStatsValue.size()) {
        sd::logWarning(sd::cat("CarsManager: car ", vehicleNum, " is not in the classic roster (",
                               carsStatsValue.size(), " cars); showing car 0"));
        vehicleNum = 0;
    }
    // A step of 0 stays on the stored car but still runs the whole display path.
    carSelectionBtn(0);
    if (const CarStats* car = shown()) setBars(*car);
    // Car 0 is granted after the first display, so on a new store that pass drew it as locked; the
    // carCheck below redraws it as owned.
    prefs.setInt("unlockedCar0", 1);
    carCheck();
}

void CarsManager::start() { notifyCash(engine()); }

void CarsManager::carSelectionBtn(int carID) {
    if (carsStatsValue.empty()) return;
    const int last = static_cast<int>(carsStatsValue.size()) - 1;
    vehicleNum += carID;
    // Not a modulo: with 5 cars, 4 + 1 gives 0 and 0 - 1 gives 4, but 3 + 4 also gives 0.
    if (vehicleNum > last) vehicleNum = 0;
    if (vehicleNum < 0) vehicleNum = last;

    if (sd::GameObject* old = newCar.get()) engine().destroy(*old);
    // Cleared first, so that a missing model or display point leaves no reference to the destroyed
    // copy.
    newCar = {};
    sd::GameObject* model = shown()->CarModel.get();
    sd::GameObject* point = carPoint.get();
    if (model && point) {
        sd::GameObject& copy = engine().instantiate(*model, point->transform().position(), point->transform().rotation());
        if (auto* body = copy.getComponent<sd::Rigidbody>()) body->setConstraints(sd::physics::FreezePositionZ);
        if (sd::GameObject* parent = parentObject.get()) copy.transform().setParent(&parent->transform());
        newCar = sd::Ref<sd::GameObject>(&copy);
    }
    carCheck();
    checkCar();
    engine().prefs().setInt("Car", vehicleNum);
}

void CarsManager::setBars(const CarStats& car) {
    if (auto* i = Acceleration.get()) i->setFillAmount(car.Acceleration);
    if (auto* i = Handling.get()) i->setFillAmount(car.Handling);
    if (auto* i = Grip.get()) i->setFillAmount(car.Grip);
    if (auto* i = TopSpeed.get()) i->setFillAmount(car.TopSpeed);
}

void CarsManager::carCheck() {
    const CarStats* car = shown();
    if (!car) return;
    sd::GameObject* pricePanel = Price ? Price->gameObject().parent() : nullptr;
    const bool owned = engine().prefs().getInt(ownedKey()) == 1;
    tk::setActive(buyButton, !owned);
    if (pricePanel) pricePanel->setActive(!owned);
    if (!owned) tk::setLabel(Price, "Price : " + std::to_string(car->Price));
    setBars(*car);
}

void CarsManager::checkCar() {
    if (engine().prefs().getInt(ownedKey()) == 1) engine().prefs().setInt("Car", vehicleNum);
}

void CarsManager::carBuy() {
    const CarStats* car = shown();
    if (!car) return;
    sd::PreferenceStore& prefs = engine().prefs();
    const int cash = classic::readCash(prefs, "CarsManager");
    // Cash equal to the price is enough: 500 for a 500 car leaves 0.
    if (cash < car->Price) {
        tk::setActive(dontEnoughCash, true);
        return;
    }
    prefs.setInt("Cash", cash - car->Price);
    notifyCash(engine());
    // Must be stored before carCheck, which reads this key to hide the price and buy button.
    prefs.setInt(ownedKey(), 1);
    carCheck();
    if (carShowRoom) {
        tk::setActive(carShowRoom, true);
        tk::setActive(carSuccessed, true);
        tk::setActive(carSelectionCanvas, false);
        // At the shop's time scale of 1.5, 8 game seconds last about 5.3 real ones. The method is
        // named by a string, so renaming it means changing this too.
        invoke("backtoCarSelection", kCelebrationSeconds);
    }
}

void CarsManager::backtoCarSelection() {
    tk::setActive(carShowRoom, false);
    tk::setActive(carSuccessed, false);
    tk::setActive(carSelectionCanvas, true);
}

void CarsManager::changeScreen(int screenNum) {
    if (MainMenu* menu = _mainMenu.get()) menu->goToNextBackScreen(screenNum);
}
