#pragma once
// A ring to fly through over a gap. The ring's opening is a trigger carrying this component;
// `gate` is a failure volume standing across the landing. A car that flies through the ring
// lifts the gate for `openSeconds` (long enough to land past it); a car that misses the ring
// meets the gate, which counts as a fall (a respawn at the last save point). The gate comes
// back afterwards, so a car put back before the ring has to fly through it again.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

class RingGate : public sd::Behaviour {
    SD_COMPONENT(RingGate, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> gate;
    float openSeconds = 4;
    int passes = 0;  // how often the player flew through

    void onTriggerEnter(sd::Collider& other) override;
    void update() override;

    static void describe(sd::Describe<RingGate>& d) {
        d.field("gate", &RingGate::gate)
            .field("openSeconds", &RingGate::openSeconds)
            .field("passes", &RingGate::passes);
    }

  private:
    double openedAt_ = -1;
};
