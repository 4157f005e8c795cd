#pragma once
// The scene's on-screen boost control as the input front ends see it: the window's shift key
// and gamepad A hold its button. The game's boost controller registers itself when it wakes
// (the one that woke last is used).
#include "platform/core/InterfaceRef.h"

namespace sd {

class BoostControl {
  public:
    static inline InterfaceRef<BoostControl> instance;

    // The button the player holds to boost; null when there is none.
    virtual GameObject* boostButton() const = 0;

  protected:
    ~BoostControl() = default;
};

}  // namespace sd
