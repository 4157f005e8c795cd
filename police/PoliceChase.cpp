#include "police/PoliceChase.h"

#include <cmath>

#include "platform/car/CarComponents.h"

SD_REGISTER(PoliceChase)

namespace {
constexpr float kStep = 0.02f;
constexpr float kStuckSpeed = 4;  // km/h
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 1.2f;
constexpr float kTippedSeconds = 2.0f;
constexpr float kBackOffSeconds = 0.9f;  // after a ram
}  // namespace

void PoliceChase::start() {
    car_ = sd::Ref<sd::SimpleCar>(getComponent<sd::SimpleCar>());
    // The traffic driver of the same car body would fight this one.
    if (auto* ai = getComponent<sd::TrafficAI>()) ai->setEnabled(false);
    if (auto* nav = getComponent<sd::TrafficNavigation>()) nav->setEnabled(false);
}

void PoliceChase::onCollisionEnter(const sd::Collision& c) {
    if (engineRunning && c.gameObject && c.gameObject->compareTag("Player"))
        reverseFor_ = kBackOffSeconds;
}

sd::GameObject* PoliceChase::quarry() {
    if (target) return target.get();
    sd::CarController* player = sd::CarController::current();
    return player ? &player->gameObject() : nullptr;
}

void PoliceChase::fixedUpdate() {
    sd::SimpleCar* car = car_.get();
    if (!car) return;
    sd::GameObject* prey = engineRunning ? quarry() : nullptr;
    if (!prey) {
        car->throttle = car->steer = 0;
        car->brake = engineRunning ? 1.0f : 0.2f;
        return;
    }
    sd::Transform& t = transform();
    // Put back on its wheels when it has lain on its side for a while.
    if (t.up().y < 0.3f) {
        upsideFor_ += kStep;
        if (upsideFor_ > kTippedSeconds) {
            upsideFor_ = 0;
            const sd::Vec3 f = t.forward();
            const float yaw = std::atan2(f.x, f.z) * sd::kRad2Deg;
            t.setPositionAndRotation(t.position() + sd::Vec3{0, 1.5f, 0},
                                     sd::Quat::euler(0, yaw, 0));
            if (auto* body = getComponent<sd::Rigidbody>()) body->setVelocity({});
        }
    } else {
        upsideFor_ = 0;
    }

    sd::Vec3 aim = prey->transform().position();
    if (auto* body = prey->getComponent<sd::Rigidbody>())
        aim = aim + body->velocity() * leadSeconds;
    const float speed = car->speedKmh();
    const float dist = sd::distance(t.position(), aim);
    sd::car::DriverInput in = sd::steerTowards(t.position(), t.rotation(), speed, aim, chaseSpeed);
    // Flat out only at a target straight ahead; one behind it turns round for first.
    const sd::Vec3 local = t.rotation().inverse() * (aim - t.position());
    const bool ahead = local.z > 0 && std::fabs(local.x) < local.z * 0.5f;
    if (dist < ramDistance && ahead) {
        in.throttle = 1;
        in.brake = 0;
    }
    // Backing off when stuck against a wall or another car.
    if (reverseFor_ > 0) {
        reverseFor_ -= kStep;
        car->throttle = 0;
        car->brake = 1;
        car->steer = -in.steer;
        return;
    }
    stuckFor_ = (in.throttle > 0.5f && speed < kStuckSpeed) ? stuckFor_ + kStep : 0;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        reverseFor_ = kReverseSeconds;
    }
    car->throttle = in.throttle;
    car->brake = in.brake;
    car->steer = in.steer;
}
