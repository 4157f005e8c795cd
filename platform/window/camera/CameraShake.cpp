/*
 * Keeps a decaying trauma and a clock, from which the offset and roll are computed on demand
 * without changing either.
 */
#include "platform/window/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace sd {

namespace {

// A smooth wobble in -1..1 from three unrelated sines (no repeat worth seeing).
float wobble(float t, float seed) {
    // The weights add up to 1, which bounds the sum; the seed shifts each sine differently.
    return (std::sin(t * 31.0f + seed) * 0.5f + std::sin(t * 47.0f + seed * 2.3f) * 0.3f +
            std::sin(t * 73.0f + seed * 4.1f) * 0.2f);
}

}  // namespace

void CameraShake::kick(float strength) {
    trauma_ = std::clamp(trauma_ + std::max(strength, 0.0f), 0.0f, 1.0f);
}

void CameraShake::update(float dt) {
    if (dt <= 0) return;
    // Wrapped so the float keeps fine steps in long sessions.
    clock_ = std::fmod(clock_ + dt, 1000.0f);
    trauma_ = std::max(0.0f, trauma_ - kDecay * dt);
}

Vec3 CameraShake::offset() const {
    // Trauma 0.5 gives 0.25 * 0.3 = 0.075 units at most.
    const float k = trauma_ * trauma_ * kMaxOffset;
    return {wobble(clock_, 0.0f) * k, wobble(clock_, 1.7f) * k, wobble(clock_, 3.1f) * k * 0.5f};
}

float CameraShake::rollDeg() const {
    return trauma_ * trauma_ * kMaxRollDeg * wobble(clock_, 5.3f);
}

}  // namespace sd
