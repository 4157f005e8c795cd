#pragma once
// A bare set of three control-scheme buttons: each sets the car package's mobile control mode
// (steering wheel, tilt, touch buttons). It shows no look and stores nothing; the scheme lasts
// until the game is closed.
#include "platform/core/Engine.h"

class Controls : public sd::Behaviour {
    SD_COMPONENT(Controls, sd::Behaviour)
  public:
    void stering_controller();
    void tilt_controller();
    void arrow_controller();

    static void describe(sd::Describe<Controls>& d) {
        d.op("stering_controller", &Controls::stering_controller)
            .op("tilt_controller", &Controls::tilt_controller)
            .op("arrow_controller", &Controls::arrow_controller);
    }
};
