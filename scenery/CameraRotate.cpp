/*
 * Orbits the camera from two accumulated angles, xDeg and yDeg, and an eased distance. Init seeds
 * these from the camera's pose and makes a target if none is set. lateUpdate then turns input or
 * idling into desiredRotation and desiredDistance, and rotationStep eases the transform toward
 * that rotation. The position comes last, because it is built from the rotation just eased.
 */
#include "scenery/CameraRotate.h"

#include <cmath>

#include "platform/input/Input.h"
#include "scenery/Slerp.h"

SD_REGISTER(CameraRotate)

using sd::Quat;
using sd::Vec3;

namespace {
// Unsigned angle between two directions, degrees (0..180).
float unsignedAngle(Vec3 a, Vec3 b) {
    // The dot product of unit vectors is the cosine; rounding can push it just past 1, where acos
    // would give NaN, hence the clamp below.
    float d = dot(a.normalized(), b.normalized());
    return std::acos(std::clamp(d, -1.0f, 1.0f)) * sd::kRad2Deg;
}
}  // namespace

float CameraRotate::ClampAngle(float angle, float min, float max) {
    // Takes off at most one full turn before limiting: with limits -80 and 80, 370 becomes 10,
    // while 800 becomes 440 and ends at 80.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void CameraRotate::onEnable() {
    // The first enable comes before start, which initialises; later ones re-initialise from
    // wherever the camera was left.
    if (initialised_) Init();
}

void CameraRotate::start() { Init(); }

void CameraRotate::Init() {
    initialised_ = true;
    sd::Transform& cam = transform();
    // The target made here is kept in targetObject, so a later Init reuses it.
    if (!targetObject) {
        sd::Scene* scene = gameObject().scene();
        if (scene) {
            sd::GameObject& target = scene->create("Cam Target");
            target.transform().setPosition(cam.position() + cam.forward() * averageDistance);
            targetObject = sd::Ref<sd::GameObject>(target);
        }
    }
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = cam.rotation();
    // Set before targetPosition is called, which falls back to this value when there is no target.
    position = cam.position();
    xDeg = unsignedAngle(Vec3::right(), cam.right());
    yDeg = unsignedAngle(Vec3::up(), cam.up());
    position = targetPosition() - (rotation * Vec3::forward() * currentDistance + targetOffset);
}

Vec3 CameraRotate::targetPosition() const {
    sd::GameObject* t = targetObject.get();
    return t ? t->transform().position() : position;
}

void CameraRotate::rotationStep(float t) {
    currentRotation = transform().rotation();
    // Starts from the transform's actual rotation and covers a fraction t of the remaining arc.
    rotation = scenery::slerp(currentRotation, desiredRotation, sd::clamp01(t));
    transform().setRotation(rotation);
}

void CameraRotate::lateUpdate() {
    auto& input = engine().service<sd::Input>();
    const float dx = input.getAxis("Mouse X");
    const float dy = input.getAxis("Mouse Y");
    if (input.getMouseButton(2) && input.getKey(sd::Key::LeftAlt) && input.getKey(sd::Key::LeftControl)) {
        // The step is proportional to the distance: with zoomSpeed 40, a dy of 1 shortens it by 10
        // %. The rotation is left alone here.
        desiredDistance += std::abs(desiredDistance) * (dy * -0.02f * static_cast<float>(zoomSpeed) * 0.125f);
    } else if (input.getMouseButton(0)) {
        xDeg += dx * xSpeed * 0.02f;
        yDeg -= dy * ySpeed * 0.02f;
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = Quat::euler(yDeg, xDeg, 0);
        // With zoomDampening 5 this closes a tenth of the gap per frame; the idle branch closes a
        // fifth.
        rotationStep(zoomDampening * 0.02f);
        idleTimer = 0;
        idleSmooth = 0;
    } else {
        idleTimer += 0.02f;
        if (idleTimer > rotateOnOff && rotateOnOff > 0) {
            // Grows by a share of itself plus a small seed, since growth from 0 would otherwise
            // never begin. At the cap of 1 and xSpeed 200 the spin adds 0.2 degrees per frame.
            idleSmooth = sd::clamp01(idleSmooth + (idleSmooth + 0.02f) * 0.005f);
            xDeg += idleSmooth * xSpeed * 0.001f;
        }
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = Quat::euler(yDeg, xDeg, 0);
        rotationStep(zoomDampening * 0.04f);
    }

    desiredDistance -= input.getAxis("Mouse ScrollWheel") * 0.02f * static_cast<float>(zoomSpeed) *
                       std::abs(desiredDistance);
    // Limited before easing, so currentDistance heads for a distance within the range.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * sd::clamp01(zoomDampening * 0.02f);
    position = targetPosition() - (rotation * Vec3::forward() * currentDistance + targetOffset);
    transform().setPosition(position);
}
