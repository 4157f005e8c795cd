#include "platform/look/RenderSettings.h"

#include <cmath>

#include "platform/base/Log.h"

namespace sd {

void RenderSettings::setAmbientLight(Color c) {
    ambient_ = c;
    touched(kAmbient);
}

void RenderSettings::setSkybox(MaterialPtr m) {
    skybox_ = std::move(m);
    touched(kSkybox);
}

void RenderSettings::setReflectionIntensity(float v) {
    if (!std::isfinite(v)) {
        logWarning(
            cat("Reflection intensity ", v, " is not a number; keeping ", reflectionIntensity_));
        return;
    }
    reflectionIntensity_ = clamp01(v);
    touched(kReflection);
}

void RenderSettings::setFog(const Fog& f) {
    fog_ = f;
    touched(kFog);
}

void RenderSettings::resetToDefaults() {
    ambient_ = kDefaultAmbient;
    skybox_.reset();
    reflectionIntensity_ = 1;
    fog_ = Fog{};
    writtenIn_.fill(nullptr);
}

void RenderSettings::sceneLoaded(Scene& scene) {
    // The previous scene was still alive when this one was allocated, so a value written while
    // it was active can never carry this scene's address.
    if (writtenIn_[kAmbient] != &scene) ambient_ = kDefaultAmbient;
    if (writtenIn_[kSkybox] != &scene) skybox_.reset();
    if (writtenIn_[kReflection] != &scene) reflectionIntensity_ = 1;
    if (writtenIn_[kFog] != &scene) fog_ = Fog{};
}

}  // namespace sd
