/*
 * Computes each effect from the given time and the fields alone, with no stored state.
 */
#include "platform/look/LookMotion.h"

#include <cmath>

namespace sd {

SD_REGISTER(LookMotion)

namespace {
constexpr double kTau = 6.283185307179586;
// The fraction of a period at time T, 0..1.
double phaseOf(double t, float period) { return t / period - std::floor(t / period); }
}  // namespace

float LookMotion::spinAt(double t) const {
    return static_cast<float>(std::fmod(t * spinSpeed, 360.0));
}

float LookMotion::liftAt(double t) const {
    if (bobHeight == 0 || bobPeriod <= 0) return 0;
    // Half the height each way: bobHeight 2 swings from -1 to 1.
    return bobHeight * 0.5f * static_cast<float>(std::sin(phaseOf(t, bobPeriod) * kTau));
}

float LookMotion::emissionAt(double t) const {
    float f = 1;
    if (pulsePeriod > 0) f *= 1.0f + 0.6f * static_cast<float>(std::sin(phaseOf(t, pulsePeriod) * kTau));
    // At t 0.2 with period 1, blinkPhase 0 gives 0.2 (on) and 0.5 gives 0.7 (off).
    if (blinkPeriod > 0) f *= phaseOf(t + blinkPhase * blinkPeriod, blinkPeriod) < 0.5 ? 1.0f : 0.0f;
    return f;
}

}  // namespace sd
