#pragma once
// The player car's trigger handler as the run controller sees it. `GameTriggers` (track/,
// which builds on this library) registers itself when it starts; the handler that started
// last is the one used. Calls are skipped when none is registered.
#include "platform/core/InterfaceRef.h"

class CarTriggerHandler {
  public:
    static inline sd::InterfaceRef<CarTriggerHandler> instance;

    // Keeps the run's coins for the failed panel and fails the level.
    virtual void levelfailed() = 0;
    // Spends a respawn and puts the car back.
    virtual void respawner2() = 0;

  protected:
    ~CarTriggerHandler() = default;
};
