#pragma once
// An empty placeholder kept because scenes carry it: it does nothing when enabled.
#include "platform/core/Engine.h"

class cashcheck : public sd::Behaviour {
    SD_COMPONENT(cashcheck, sd::Behaviour)
  public:
    void onEnable() override {}
    static void describe(sd::Describe<cashcheck>&) {}
};
