#pragma once
// One level of the TK gameplay scene as the designer sets it on TK_GameController.
#include <string>

#include "platform/core/Object.h"

struct Level_Data {
    sd::Ref<sd::GameObject> LevelObject;  // kept for the current level, destroyed for the others
    sd::Ref<sd::GameObject> SpawnPoint;   // where the car starts in car attack ("modes" 2)
    std::string Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool isRewardBase = false;
    int coinReward = 0;
    int gemReward = 0;

    static void describe(sd::Describe<Level_Data>& d) {
        d.field("LevelObject", &Level_Data::LevelObject)
            .field("SpawnPoint", &Level_Data::SpawnPoint)
            .field("Objectives", &Level_Data::Objectives)
            .field("isTimeBased", &Level_Data::isTimeBased)
            .field("Minutes", &Level_Data::Minutes)
            .field("Seconds", &Level_Data::Seconds)
            .field("isRewardBase", &Level_Data::isRewardBase)
            .field("coinReward", &Level_Data::coinReward)
            .field("gemReward", &Level_Data::gemReward);
    }
};
