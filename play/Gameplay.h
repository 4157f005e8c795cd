#pragma once
// An empty placeholder component of the mode scene.
#include "platform/core/Engine.h"

class Gameplay : public sd::Behaviour {
    SD_COMPONENT(Gameplay, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> corola_car;
    static void describe(sd::Describe<Gameplay>& d) {
        d.field("corola_car", &Gameplay::corola_car);
    }
};
