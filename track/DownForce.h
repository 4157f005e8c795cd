#pragma once
// The data of a down-force zone: a trigger volume tagged "downforce" carries it, and the car
// trigger handlers read its value while the car is inside.
#include "platform/core/Object.h"

class DownForce : public sd::Behaviour {
    SD_COMPONENT(DownForce, sd::Behaviour)
  public:
    float gravityValue = 0;  // extra downward acceleration, units per second squared

    static void describe(sd::Describe<DownForce>& d) {
        d.field("gravityValue", &DownForce::gravityValue);
    }
};
