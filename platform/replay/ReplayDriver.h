#pragma once
// Drives its car with the controls a replay recorded: it claims the car's input and, in each
// fixed step, sets what the Player holds for that step.
#include "platform/car/CarComponents.h"

namespace sd::replay {

class ReplayDriver : public Behaviour {
    SD_COMPONENT(ReplayDriver, Behaviour)
  public:
    void onEnable() override;
    void fixedUpdate() override;
    void onDisable() override;
    static void describe(Describe<ReplayDriver>&) {}
};

}  // namespace sd::replay
