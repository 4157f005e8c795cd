/*
 * Derives the chassis box and axle positions from a car's outer size, and hands back the
 * controller so the caller can adjust them.
 */
#include "content/PlayerCar.h"

#include "platform/physics/Components.h"

namespace content {

sd::CarController& fitPlayerCar(sd::GameObject& car, float mass, float topSpeedKmh, float width, float length) {
    car.tag = "Player";
    car.addComponent<sd::Rigidbody>().setMass(mass);
    auto& controller = car.addComponent<sd::CarController>();
    controller.maxspeed = topSpeedKmh;
    auto& v = controller.layout;
    v.mass = mass;
    v.chassisHalfExtents = btVector3(width * 0.5f, 0.35f, length * 0.5f);
    // A car 1.75 wide and 3.9 long gets a half track of 0.775 and axles at 1.15 and -1.15.
    v.halfTrack = width * 0.5f - 0.1f;
    v.frontAxleZ = length * 0.5f - 0.8f;
    v.rearAxleZ = -(length * 0.5f - 0.8f);
    v.topSpeedKmh = topSpeedKmh;
    return controller;
}

}  // namespace content
