#pragma once
// One gate of a drift track's chain: a trigger volume whose object name ("Collider (N)") is
// its identity. The player car passing through reports the gate to the track's chain.
#include "platform/core/Engine.h"

class driftmap : public sd::Behaviour {
    SD_COMPONENT(driftmap, sd::Behaviour)
  public:
    void onTriggerEnter(sd::Collider& other) override;
    static void describe(sd::Describe<driftmap>&) {}
};
