#pragma once
// On every car model: switches between the car's stock wheels and its alternative tyre sets.
// `resetyres` hides every alternative set and shows the stock wheels; enabling the car does
// the same, except in a gameplay scene (`GAMEPLAY`), where the car's own customization
// decides what shows.
#include <vector>

#include "platform/core/Engine.h"

class TyreManager : public sd::Behaviour {
    SD_COMPONENT(TyreManager, sd::Behaviour)
  public:
    // The car component that woke last.
    static inline sd::Ref<TyreManager> instance;

    std::vector<sd::Ref<sd::GameObject>> OtherTyres;      // the alternative tyre sets
    std::vector<sd::Ref<sd::GameObject>> thisModelTyres;  // the stock wheels
    bool GAMEPLAY = false;

    void awake() override;
    void onEnable() override;
    void resetyres();

    static void describe(sd::Describe<TyreManager>& d) {
        d.field("OtherTyres", &TyreManager::OtherTyres)
            .field("thisModelTyres", &TyreManager::thisModelTyres)
            .field("GAMEPLAY", &TyreManager::GAMEPLAY)
            .op("resetyres", &TyreManager::resetyres);
    }
};
