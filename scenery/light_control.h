#pragma once
// An explosion light that fades: after half a second it loses 1 % of its intensity every
// frame.
#include "platform/core/Engine.h"
#include "platform/look/Light.h"

class light_control : public sd::Behaviour {
    SD_COMPONENT(light_control, sd::Behaviour)
  public:
    float t = 0;
    void update() override;
    static void describe(sd::Describe<light_control>& d) { d.field("t", &light_control::t); }
};
