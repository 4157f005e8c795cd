/*
 * Scales the turn by frame time, keeping its speed frame-rate independent.
 */
#include "scenery/rotateit.h"

SD_REGISTER(rotateit)

void rotateit::update() {
    transform().rotate(sd::Vec3::up(), engine().time().deltaTime, sd::Transform::Space::World);
}
