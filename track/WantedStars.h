#pragma once
// The wanted stars of the mode scene's police chase, as a police car's health bar sees them.
// `PoliceStars` (police/, which builds on this library) registers itself when it wakes.
#include "platform/core/InterfaceRef.h"

class WantedStars {
  public:
    static inline sd::InterfaceRef<WantedStars> instance;

    // A police car is being taken down: one more star (it still counts among the cars).
    virtual void StarUpdate() = 0;
    // CAR has left the chase.
    virtual void forgetCar(const sd::GameObject& car) = 0;

  protected:
    ~WantedStars() = default;
};
