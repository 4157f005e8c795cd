#pragma once
// The dashboard's speed readout: every frame the label on this object shows the current
// car's speed in whole km/h (other components read the label, as the player does).
#include "platform/core/Object.h"

namespace sd {

class SpeedDisplay : public Behaviour {
    SD_COMPONENT(SpeedDisplay, Behaviour)
public:
    void update() override;
    static void describe(Describe<SpeedDisplay>&) {}
};

}  // namespace sd
