#include "platform/window/camera/ChaseCamera.h"

#include <cmath>

#include "platform/car/CarComponents.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"

namespace sd {

SD_REGISTER(ChaseCamera)

namespace {

// Yaw in degrees of a direction on the ground plane (0 along +z, 90 along +x).
float yawOf(Vec3 dir) { return std::atan2(dir.x, dir.z) * kRad2Deg; }

// The shortest signed turn from A to B in degrees.
float deltaAngle(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
}

}  // namespace

GameObject* ChaseCamera::followed() const {
    if (GameObject* t = target.get()) return t;
    if (CarController* car = CarController::current()) return &car->gameObject();
    return nullptr;
}

void ChaseCamera::start() {
    if (Camera* cam = getComponent<Camera>()) baseFov_ = cam->fieldOfView;
}

void ChaseCamera::snap() {
    placed_ = false;
    place(1, 1);
}

void ChaseCamera::place(float blend, float turnBlend) {
    GameObject* t = followed();
    if (!t) return;
    Transform& tt = t->transform();
    Vec3 fwd = tt.forward();
    Vec3 flat{fwd.x, 0, fwd.z};
    // A car on its roof or nose-down keeps the last heading rather than spinning the view.
    if (flat.sqrLength() > 1e-4f) {
        float yaw = yawOf(flat);
        if (!placed_)
            heading_ = yaw;
        else
            heading_ += deltaAngle(heading_, yaw) * turnBlend;
    }
    float dist = distance + (boostDistance - distance) * zoom_;
    Quat rot = Quat::euler(0, heading_, 0);
    Vec3 focus = tt.position() + Vec3{0, lookHeight, 0};
    Vec3 wanted = tt.position() + rot * Vec3{0, height, -dist};
    Transform& me = transform();
    Vec3 pos = placed_ ? lerp(me.position(), wanted, blend) : wanted;
    me.setPosition(pos);
    Vec3 look = focus - pos;
    if (look.sqrLength() > 1e-6f) me.setRotation(Quat::lookRotation(look));
    placed_ = true;
}

void ChaseCamera::lateUpdate() {
    // Nothing sees the camera when nothing draws; the first drawn frame cuts to the car.
    if (!engine().rendering()) {
        placed_ = false;
        return;
    }
    const float dt = engine().time().unscaledDeltaTime;
    GameObject* t = followed();
    if (t != lastTarget_.get()) {
        // A new car (a respawn, another level): cut to it instead of flying across the map.
        placed_ = false;
        lastTarget_ = Ref<GameObject>(t);
    }
    bool boosting = false;
    if (t) {
        if (CarController* car = t->getComponent<CarController>())
            if (car::Vehicle* v = car->vehicle()) boosting = v->boosting();
    }
    if (Animator* anim = getComponent<Animator>(); anim && anim->consumeTrigger("zoomOut"))
        easingOut_ = true;
    if (boosting) {
        easingOut_ = false;
        zoom_ = std::min(1.0f, zoom_ + zoomInRate * dt);
    } else if (easingOut_) {
        zoom_ *= std::exp(-zoomOutRate * dt);
        if (zoom_ < 0.001f) zoom_ = 0, easingOut_ = false;
    }
    place(1 - std::exp(-damping * dt), 1 - std::exp(-turnDamping * dt));
    if (Camera* cam = getComponent<Camera>()) {
        if (baseFov_ < 0) baseFov_ = cam->fieldOfView;
        cam->fieldOfView = baseFov_ + boostFovGain * zoom_;
    }
}

}  // namespace sd
