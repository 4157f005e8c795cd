#pragma once
// Turns its object one degree a second about the world's vertical axis (a slow turntable).
#include "platform/core/Engine.h"

class rotateit : public sd::Behaviour {
    SD_COMPONENT(rotateit, sd::Behaviour)
  public:
    void update() override;
    static void describe(sd::Describe<rotateit>&) {}
};
