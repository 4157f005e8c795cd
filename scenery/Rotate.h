#pragma once
// Spins its object 100 degrees a second about its vertical axis, keeping the other Euler
// angles it started with.
#include "platform/core/Engine.h"

class Rotate : public sd::Behaviour {
    SD_COMPONENT(Rotate, sd::Behaviour)
  public:
    sd::Vec3 angle;
    void start() override { angle = transform().eulerAngles(); }
    void update() override;
    static void describe(sd::Describe<Rotate>& d) { d.field("angle", &Rotate::angle); }
};
