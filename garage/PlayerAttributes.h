#pragma once
// One car of a TK car selection screen's roster (`TK_PlayerSelection`, `playerSelection11`),
// set in the scene.
#include <string>

#include "platform/core/Engine.h"

struct PlayerAttributes {
    int playerID = 0;                      // owned when "UnlockedPlayer" + playerID is "Purchased"
    sd::Ref<sd::GameObject> PlayerObject;  // the car (or card) standing in the scene; only the current one is active
    int Speed = 0, Health = 0, Acceleration = 0;  // 0-100: speed, handling and acceleration bars
    bool Locked = false;                   // not owned; recomputed from the store for index 1 up
    bool UnlockThroughGems = false;        // pay CoinsPrice gems
    bool UnlockThroughWatchVideo = false;  // watch a rewarded video
    bool UnlockThroughCoins = false;       // pay CoinsPrice coins; wins over the other two routes
    int CoinsPrice = 0;                    // the price in coins or in gems
    std::string playerStats;               // not read

    static void describe(sd::Describe<PlayerAttributes>& d) {
        d.field("playerID", &PlayerAttributes::playerID)
            .field("PlayerObject", &PlayerAttributes::PlayerObject)
            .field("Speed", &PlayerAttributes::Speed)
            .field("Health", &PlayerAttributes::Health)
            .field("Acceleration", &PlayerAttributes::Acceleration)
            .field("Locked", &PlayerAttributes::Locked)
            .field("UnlockThroughGems", &PlayerAttributes::UnlockThroughGems)
            .field("UnlockThroughWatchVideo", &PlayerAttributes::UnlockThroughWatchVideo)
            .field("UnlockThroughCoins", &PlayerAttributes::UnlockThroughCoins)
            .field("CoinsPrice", &PlayerAttributes::CoinsPrice)
            .field("playerStats", &PlayerAttributes::playerStats);
    }
};
