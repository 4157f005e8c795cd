/*
 * Eases x, the turn per frame, toward a drag or idle speed, then rotates the camera around
 * vehicleRoot by it.
 */
#include "scenery/weaponRotate.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/look/Camera.h"

SD_REGISTER(weaponRotate)

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void weaponRotate::update() {
    sd::Engine& e = engine();
    const float dt = e.time().deltaTime;
    sd::Camera* cam = sd::Camera::main(e);
    auto& input = e.service<sd::Input>();
    if (input.touchCount() == 1) {
        const sd::Touch t = input.getTouch(0);
        if (t.phase == sd::TouchPhase::Moved) {
            // The clamp caps the target turn at 10 degrees per frame with cameraRotateSpeed 5. A
            // finger held still leaves x unchanged.
            x = lerp(x, std::clamp(t.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, dt * 3);
            if (cam) cam->fieldOfView = lerp(std::clamp(cam->fieldOfView, 50.0f, 60.0f), 50, dt);
        }
    } else {
        // The idle target is 0.1 degrees per frame at speed 5.
        x = lerp(x, cameraRotateSpeed * 0.02f, dt * 3);
        if (cam) cam->fieldOfView = lerp(cam->fieldOfView, 60, dt);
    }
    if (sd::GameObject* root = vehicleRoot.get())
        transform().rotateAround(root->transform().position(), sd::Vec3::up(), x);
}
