/*
 * Drives the attached light from the game clock, writing range, intensity and colour straight into
 * it each frame. start caches the light and the start time; update does nothing without a light.
 */
#include "scenery/LightAdjuster.h"

#include <algorithm>
#include <cmath>

SD_REGISTER(LightAdjuster)

float pingPong(float t, float length) {
    // Written as a negated test so that NaN is caught as well as zero and negative lengths.
    if (!(length > 0)) return 0;
    const float m = std::fmod(std::fabs(t), length * 2);
    // The second half of the cycle is mirrored: with length 10, t = 13 gives 7.
    return m <= length ? m : length * 2 - m;
}

void LightAdjuster::start() {
    myLight = sd::Ref<sd::Light>(getComponent<sd::Light>());
    startTime = static_cast<float>(engine().time().time);
}

void LightAdjuster::update() {
    sd::Light* light = myLight.get();
    if (!light) return;
    const float t = static_cast<float>(engine().time().time);
    auto animate = [t](bool& on, bool repeat, float speed, float max, float& value) {
        if (!on) return;
        if (repeat) {
            value = pingPong(t * speed, max);
        } else {
            value = t * speed;
            // Clearing the flag ends a one-shot rise, so later frames leave the value alone.
            if (value >= max) on = false;
        }
    };
    animate(changeRange, repeatRange, rangeSpeed, maxRange, light->range);
    animate(changeIntensity, repeatIntensity, intensitySpeed, maxIntensity, light->intensity);
    if (changeColors) {
        // The elapsed time is taken before the speed applies, as the scenes were tuned with it.
        float u = t - startTime * colorSpeed;
        if (repeatColor) u = std::sin(u);
        // The sine's negative half becomes 0, so a repeating blend rests on startColor meanwhile.
        u = std::clamp(u, 0.0f, 1.0f);
        light->color = sd::Color(startColor.r + (endColor.r - startColor.r) * u,
                                 startColor.g + (endColor.g - startColor.g) * u,
                                 startColor.b + (endColor.b - startColor.b) * u,
                                 startColor.a + (endColor.a - startColor.a) * u);
    }
}
