#pragma once
// Destroys its object 10 seconds after it starts (explosion leftovers).
#include "platform/core/Engine.h"

class destroy : public sd::Behaviour {
    SD_COMPONENT(destroy, sd::Behaviour)
  public:
    void start() override;
    static void describe(sd::Describe<destroy>&) {}
};
