#pragma once
// The classic car shop: one display model at a time on a display point, four stat bars, the
// price and buy button of a locked car, purchases in "Cash" with a short celebration, and the
// arrows that step through the roster (wrapping at both ends). The car shown is stored as
// "Car" at once, owned or not; the scene's select button decides whether it may be driven.
// The shop runs the menu at 1.5 times speed from its awake on.
#include <vector>

#include "frontend/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/CarStats.h"

class CarsManager : public sd::Behaviour {
    SD_COMPONENT(CarsManager, sd::Behaviour)
  public:
    // The index of the car shown, shared by every shop; awake sets it from "Car".
    static inline int vehicleNum = 0;

    sd::Ref<MainMenu> _mainMenu;  // the classic menu, whose screen switcher changeScreen uses
    std::vector<CarStats> carsStatsValue;
    sd::Ref<sd::Text> CarName;
    sd::Ref<sd::Image> Acceleration, Handling, Grip, TopSpeed;
    sd::Ref<sd::Text> Price;  // its parent is the price panel
    std::vector<sd::Ref<sd::GameObject>> vehicles;
    sd::Ref<sd::GameObject> buyButton;
    sd::Ref<sd::GameObject> carShowRoom, carSelectionCanvas, carSuccessed;
    sd::Ref<sd::GameObject> dontEnoughCash;
    sd::Ref<sd::GameObject> carPoint;
    sd::Ref<sd::GameObject> newCar;
    sd::Ref<sd::GameObject> parentObject;

    void awake() override;
    void start() override;

    void carSelectionBtn(int carID);
    void carCheck();
    void checkCar();
    void carBuy();
    void changeScreen(int screenNum);
    void backtoCarSelection();

    static void describe(sd::Describe<CarsManager>& d) {
        d.field("_mainMenu", &CarsManager::_mainMenu)
            .field("carsStatsValue", &CarsManager::carsStatsValue)
            .field("CarName", &CarsManager::CarName)
            .field("Acceleration", &CarsManager::Acceleration)
            .field("Handling", &CarsManager::Handling)
            .field("Grip", &CarsManager::Grip)
            .field("TopSpeed", &CarsManager::TopSpeed)
            .field("Price", &CarsManager::Price)
            .field("vehicles", &CarsManager::vehicles)
            .field("buyButton", &CarsManager::buyButton)
            .field("carShowRoom", &CarsManager::carShowRoom)
            .field("carSelectionCanvas", &CarsManager::carSelectionCanvas)
            .field("carSuccessed", &CarsManager::carSuccessed)
            .field("dontEnoughCash", &CarsManager::dontEnoughCash)
            .field("carPoint", &CarsManager::carPoint)
            .field("newCar", &CarsManager::newCar)
            .field("parentObject", &CarsManager::parentObject)
            .op("carSelectionBtn", &CarsManager::carSelectionBtn)
            .op("carCheck", &CarsManager::carCheck)
            .op("checkCar", &CarsManager::checkCar)
            .op("carBuy", &CarsManager::carBuy)
            .op("changeScreen", &CarsManager::changeScreen)
            .op("backtoCarSelection", &CarsManager::backtoCarSelection);
    }

  private:
    const CarStats* shown() const;
    void setBars(const CarStats& car);
    std::string ownedKey() const;
};
