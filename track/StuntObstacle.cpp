#include "track/StuntObstacle.h"

#include <cmath>

#include "platform/physics/Components.h"

SD_REGISTER(StuntObstacle)

void StuntObstacle::start() {
    home_ = transform().position();
    homeRotation_ = transform().rotation();
    started_ = engine().time().fixedTime;
    if (auto* body = getComponent<sd::Rigidbody>()) body->setKinematic(true);
}

void StuntObstacle::fixedUpdate() {
    auto* body = getComponent<sd::Rigidbody>();
    if (!body || period <= 0) return;
    // The pose of the coming step, so the block pushes what it meets on the way.
    const float t = static_cast<float>(engine().time().fixedTime - started_) + engine().time().fixedDeltaTime;
    const float turnDeg = (t / period + phase) * 360.0f;
    // The body is moved towards the pose (so it pushes with the speed of the move) and the
    // transform follows, which is what a kinematic body is drawn and found by.
    if (spin) {
        const sd::Quat q = sd::Quat::angleAxis(turnDeg, sd::Vec3::up()) * homeRotation_;
        body->moveRotation(q);
        transform().setRotation(q);
    } else {
        const sd::Vec3 p = home_ + homeRotation_ * sd::Vec3{amplitude * std::sin(turnDeg * sd::kDeg2Rad), 0, 0};
        body->movePosition(p);
        transform().setPosition(p);
    }
}
