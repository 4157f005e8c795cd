#pragma once
// Hides its object 0.95 s (game time) after it is shown; hiding it earlier cancels the wait.
#include "platform/core/Engine.h"

class DisableAdUi : public sd::Behaviour {
    SD_COMPONENT(DisableAdUi, sd::Behaviour)
  public:
    void onEnable() override;
    sd::Sequence disableui();

    static void describe(sd::Describe<DisableAdUi>&) {}
};
