#pragma once
// The very first launch: writes the first-run defaults (drift tracks B and C locked, no best
// drift scores, a car-attack target of 20, sound on) and opens the privacy panel. Every later
// launch it does nothing, so values the player changed are left alone.
#include "platform/core/Engine.h"

class firsttime : public sd::Behaviour {
    SD_COMPONENT(firsttime, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> privacypolicy;

    void start() override;
    static void describe(sd::Describe<firsttime>& d) {
        d.field("privacypolicy", &firsttime::privacypolicy);
    }
};
