#pragma once
// A showcase turntable on a camera: the camera circles VEHICLEROOT, slowly by itself, or
// following a one-finger drag (the view narrowing a little while dragged).
#include "platform/core/Engine.h"

class weaponRotate : public sd::Behaviour {
    SD_COMPONENT(weaponRotate, sd::Behaviour)
  public:
    float cameraRotateSpeed = 5;
    sd::Ref<sd::GameObject> vehicleRoot;
    float x = 0;  // the current turn per frame, degrees
    float y = 0;

    void update() override;

    static void describe(sd::Describe<weaponRotate>& d) {
        d.field("cameraRotateSpeed", &weaponRotate::cameraRotateSpeed)
            .field("vehicleRoot", &weaponRotate::vehicleRoot)
            .field("x", &weaponRotate::x)
            .field("y", &weaponRotate::y);
    }
};
