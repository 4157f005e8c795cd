#pragma once
// The driving parts every family's player car template carries: the tag, a rigidbody of the
// car's mass and a car controller whose layout follows the car's size and top speed. Each
// family then adds its own looks, sounds and gameplay components.
#include "platform/car/CarComponents.h"

namespace content {

sd::CarController& fitPlayerCar(sd::GameObject& car, float mass, float topSpeedKmh, float width, float length);

}  // namespace content
