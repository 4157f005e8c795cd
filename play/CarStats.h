#pragma once
// One classic car as the designer describes it: the template the car shop shows and the level
// scene drives, and the four stat bars and the price the shop displays.
#include <string>

#include "platform/core/Object.h"

struct CarStats {
    sd::Ref<sd::GameObject> CarModel;  // template of the car
    std::string objectName;            // the designer's label; the game does not read it
    float Acceleration = 0;            // bar fill amounts, 0..1
    float Handling = 0;
    float Grip = 0;
    float TopSpeed = 0;
    int Price = 0;  // in "Cash"

    static void describe(sd::Describe<CarStats>& d) {
        d.field("CarModel", &CarStats::CarModel)
            .field("objectName", &CarStats::objectName)
            .field("Acceleration", &CarStats::Acceleration)
            .field("Handling", &CarStats::Handling)
            .field("Grip", &CarStats::Grip)
            .field("TopSpeed", &CarStats::TopSpeed)
            .field("Price", &CarStats::Price);
    }
};
