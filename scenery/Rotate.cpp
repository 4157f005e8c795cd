/*
 * Accumulates yaw in the stored angle and writes all three angles back.
 */
#include "scenery/Rotate.h"

SD_REGISTER(Rotate)

void Rotate::update() {
    angle.y += engine().time().deltaTime * 100;
    transform().setEulerAngles(angle);
}
