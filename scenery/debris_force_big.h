#pragma once
// An explosion debris piece: its collider stays off until DELAY seconds have passed; then,
// on the next physics step, it is flung out once along a random direction at a random size,
// keeps an extra pull downward, and its colour fades toward white.
#include "platform/core/Engine.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

class debris_force_big : public sd::Behaviour {
    SD_COMPONENT(debris_force_big, sd::Behaviour)
  public:
    float t = 0;
    float delay = 0.7f;
    bool expl = false;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void explo();
    static void describe(sd::Describe<debris_force_big>& d) {
        d.field("t", &debris_force_big::t)
            .field("delay", &debris_force_big::delay)
            .field("expl", &debris_force_big::expl)
            .op("explo", &debris_force_big::explo);
    }
};
