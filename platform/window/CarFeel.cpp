#include "platform/window/CarFeel.h"

#include <algorithm>
#include <cmath>

#include "platform/car/CarComponents.h"
#include "platform/car/Vehicle.h"

namespace sd::gfx {

const CarState& CarFeel::update(Engine&, float dt) {
    CarController* car = CarController::current();
    car::Vehicle* v = car ? car->vehicle() : nullptr;
    Rigidbody* body = car ? car->rigidbody() : nullptr;
    if (!car || !v || !body || !car->gameObject().activeInHierarchy()) {
        state_ = {};
        car_ = nullptr;
        return state_;
    }
    const bool fresh = car_ != car;
    car_ = car;
    CarState s;
    s.present = true;
    Transform& t = car->transform();
    s.position = t.position();
    s.forward = t.forward();
    s.right = t.right();
    s.up = t.up();
    s.velocity = body->velocity();
    s.speedKmh = v->speedKmh();
    s.forwardKmh = v->forwardSpeedKmh();
    s.throttle = std::clamp(v->input().throttle, 0.0f, 1.0f);
    s.wheelsOnGround = v->wheelsOnGround();
    s.boosting = v->boosting();
    const car::VehicleLayout& l = v->layout();
    s.halfTrack = l.halfTrack;
    s.rearAxleZ = l.rearAxleZ;
    s.frontAxleZ = l.frontAxleZ;
    s.groundY = l.connectionY - l.suspensionRest - l.wheelRadius * 0.5f;
    // Sliding: the angle between heading and travel, or the handbrake at speed.
    if (s.wheelsOnGround >= 2 && s.speedKmh > 15) {
        float angle = v->slideAngleDeg();
        if (angle > 90) angle = 180 - angle;  // rolling backwards is not a slide
        s.slide = std::clamp((angle - 8.0f) / 25.0f, 0.0f, 1.0f);
        if (v->input().handbrake) s.slide = std::max(s.slide, 0.6f);
    }
    // A hit: much of the velocity gone in one frame (not the gentle loss of braking).
    if (!fresh && dt > 0) {
        Vec3 dv = s.velocity - lastVelocity_;
        float lost = lastVelocity_.length() - s.velocity.length();
        if (lost > 3.0f && dv.length() > 4.0f) s.impact = dv.length();
    }
    // Jumps: time with no wheel down; a touch-down after a real one is a landing.
    if (s.wheelsOnGround == 0) {
        air_ += dt;
    } else {
        s.landed = air_ > 0.45f && !fresh;
        s.airTime = air_;
        air_ = 0;
    }
    if (!s.landed) s.airTime = air_;
    lastVelocity_ = s.velocity;
    state_ = s;
    return state_;
}

}  // namespace sd::gfx
