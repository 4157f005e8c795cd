#pragma once
// A trigger volume that pauses the sign of a speed camera (its SpeedCapture) while the
// player's car is inside and lets it turn again when the car leaves.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

class Rotation_off : public sd::Behaviour {
    SD_COMPONENT(Rotation_off, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> mytrigger;
    void onTriggerEnter(sd::Collider& other) override { set(other, false); }
    void onTriggerExit(sd::Collider& other) override { set(other, true); }
    static void describe(sd::Describe<Rotation_off>& d) {
        d.field("mytrigger", &Rotation_off::mytrigger);
    }

  private:
    void set(sd::Collider& other, bool on);
};
