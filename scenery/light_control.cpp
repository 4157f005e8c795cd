/*
 * Subtracts a hundredth of the remaining intensity, so the fade gradually slows.
 */
#include "scenery/light_control.h"

SD_REGISTER(light_control)

void light_control::update() {
    t += engine().time().deltaTime;
    if (t > 0.5f)
        if (auto* light = getComponent<sd::Light>()) light->intensity -= light->intensity / 100;
}
