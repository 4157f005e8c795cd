#pragma once
// On each drift track: while the track is in the scene the cars drive with the drift handling
// profile, and the profile in force before it comes back when the track goes, so the other
// modes drive as they always do.
#include "platform/car/Handling.h"
#include "platform/core/Engine.h"

class DriftHandling : public sd::Behaviour {
    SD_COMPONENT(DriftHandling, sd::Behaviour)
  public:
    void onEnable() override;
    void onDisable() override;

    static void describe(sd::Describe<DriftHandling>&) {}

  private:
    sd::car::HandlingProfile previous_ = sd::car::HandlingProfile::Simulator;
    bool applied_ = false;
};
