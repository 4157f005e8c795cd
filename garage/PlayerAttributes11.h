#pragma once
// One car of the garage's roster (`garageset`), set in the scene.
#include <string>

#include "platform/core/Engine.h"

struct PlayerAttributes11 {
    int playerID = 0;                      // owned when "UnlockedPlayer" + playerID is "Purchased"
    sd::Ref<sd::GameObject> PlayerObject;  // the car template copied onto the display point
    int Speed = 0, Health = 0, Acceleration = 0, Grip = 0;  // 0-100, the four stat bars
    bool Locked = false;                   // not owned; recomputed from the store for index 1 up
    bool selected = false;                 // not read
    bool UnlockThroughCoins = false;       // for sale for coins; recomputed with Locked
    int CoinsPrice = 0;
    std::string playerStats;               // not read

    static void describe(sd::Describe<PlayerAttributes11>& d) {
        d.field("playerID", &PlayerAttributes11::playerID)
            .field("PlayerObject", &PlayerAttributes11::PlayerObject)
            .field("Speed", &PlayerAttributes11::Speed)
            .field("Health", &PlayerAttributes11::Health)
            .field("Acceleration", &PlayerAttributes11::Acceleration)
            .field("Grip", &PlayerAttributes11::Grip)
            .field("Locked", &PlayerAttributes11::Locked)
            .field("selected", &PlayerAttributes11::selected)
            .field("UnlockThroughCoins", &PlayerAttributes11::UnlockThroughCoins)
            .field("CoinsPrice", &PlayerAttributes11::CoinsPrice)
            .field("playerStats", &PlayerAttributes11::playerStats);
    }
};
