#pragma once
// The dashboard's speed readout: every frame the label on this object shows the current
// car's speed in whole km/h (other components read the label, as the player does).
#include <string>

#include "platform/core/Object.h"

namespace sd {

class Text;

class SpeedDisplay : public Behaviour {
    SD_COMPONENT(SpeedDisplay, Behaviour)
public:
    void update() override;
    static void describe(Describe<SpeedDisplay>&) {}

private:
    int shown_ = -1;        // the number last written
    std::string written_;   // and its text, to tell whether the label still holds it
    Ref<Text> label_;       // the label found on this object
};

}  // namespace sd
