#pragma once
// Hides its object `time` seconds (game time) after it is shown; hiding it earlier cancels
// the wait, and the next showing starts a new one.
#include "platform/core/Engine.h"

class DisableAfterTime : public sd::Behaviour {
    SD_COMPONENT(DisableAfterTime, sd::Behaviour)
  public:
    float time = 1.0f;

    void onEnable() override;
    sd::Sequence delay();

    static void describe(sd::Describe<DisableAfterTime>& d) {
        d.field("time", &DisableAfterTime::time);
    }
};
