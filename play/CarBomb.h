#pragma once
// The speed bomb a car of the mode scene carries (`Carblast`, track/, which builds on this
// library). The bomb mode arms the one on the player car.
#include "platform/core/Object.h"

class CarBomb {
  public:
    virtual void arm() = 0;

    // The bomb on CAR, null when it carries none.
    static CarBomb* on(sd::GameObject& car) {
        for (sd::Component* c : car.getComponents<sd::Component>())
            if (auto* bomb = dynamic_cast<CarBomb*>(c)) return bomb;
        return nullptr;
    }

  protected:
    ~CarBomb() = default;
};
