#pragma once
// Keeps at most one of its toggles on: switching one on switches the others in the group off.
// Without allowSwitchOff a click cannot switch the one that is on off.
#include "platform/core/Engine.h"

namespace sd {

class Toggle;

class ToggleGroup : public Behaviour {
    SD_COMPONENT(ToggleGroup, Behaviour)
  public:
    bool allowSwitchOff = false;

    // The group's toggles in the loaded scenes that are on (active objects only).
    std::vector<Toggle*> activeToggles() const;
    // Switches every toggle of the group except KEEP off (listeners are told).
    void notifyToggleOn(Toggle& keep);

    static void describe(Describe<ToggleGroup>& d) {
        d.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }
};

}  // namespace sd
