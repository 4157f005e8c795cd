#pragma once
// The classic screens' cash notifier: tells the wallet labels of the classic family that
// "Cash" may have changed. Callers find the one manager of the scene and call updateCash().
#include "platform/core/Object.h"
#include "state/StaticEvent.h"

class GamePlayDataManager : public sd::Behaviour {
    SD_COMPONENT(GamePlayDataManager, sd::Behaviour)
  public:
    // The notification, carrying `cash`. The slot is static: a listener from a scene that is no
    // longer loaded must have removed itself when it was disabled (one that did not is never
    // called). Adding and removing are plain reads and writes of the slot.
    static inline StaticEvent<SlotUpdate::Plain, int> onPurchaseCar{
        "GamePlayDataManager.onPurchaseCar"};

    // The value passed with the notification. Nothing sets it, so listeners receive 0 and
    // read "Cash" themselves.
    int cash = 0;

    // Raises onPurchaseCar with `cash` when it has listeners.
    void updateCash();

    void start() override;

    static void describe(sd::Describe<GamePlayDataManager>& d) {
        d.field("cash", &GamePlayDataManager::cash)
            .op("updateCash", &GamePlayDataManager::updateCash);
    }
};
