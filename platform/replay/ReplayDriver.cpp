#include "platform/replay/ReplayDriver.h"

#include "platform/replay/Recorder.h"

namespace sd::replay {

SD_REGISTER(ReplayDriver)

void ReplayDriver::onEnable() {
    // Claimed at once, so the car's own device controls do not drive the first step.
    if (auto* car = getComponent<CarController>()) car->claimInput(*this);
}

void ReplayDriver::fixedUpdate() {
    auto* car = getComponent<CarController>();
    Player* player = engine().findService<Player>();
    if (!car || !player) return;
    car->claimInput(*this);
    Controls c = player->controls();
    car->throttleInput = c.throttle;
    car->brakeInput = c.brake;
    car->steerInput = c.steer;
    car->handbrakeInput = c.handbrake;
    car->digitalSteerInput = c.digital;
}

void ReplayDriver::onDisable() {
    if (auto* car = getComponent<CarController>()) car->releaseInput(*this);
}

}  // namespace sd::replay
