#pragma once
// Lighting of the scene on display: ambient colour, skybox material, reflection intensity and
// fog. As on the original engine these belong to a scene: when a scene is loaded, each value
// its builder (or its objects' awake and enable) set is kept, and each value left over from
// the previous scene returns to its default below.
//
// A skybox material is drawn as a gradient: "_SkyTint" overhead, "_GroundColor" below the
// horizon, scaled by "_Exposure" (default 1); a material with only "_Color" is a plain sky.
#include <array>

#include "platform/core/Engine.h"
#include "platform/look/Material.h"

namespace sd {

struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float density = 0.01f;  // exponential squared: visibility = exp(-(density × distance)²)
    bool operator==(const Fog&) const = default;
};

class RenderSettings final : public System {
  public:
    static constexpr Color kDefaultAmbient{0.212f, 0.227f, 0.259f, 1};

    explicit RenderSettings(Engine& engine) : engine_(&engine) {}

    Color ambientLight() const { return ambient_; }
    void setAmbientLight(Color c);
    // May be null: the window then draws its default sky.
    MaterialPtr skybox() const { return skybox_; }
    void setSkybox(MaterialPtr m);
    float reflectionIntensity() const { return reflectionIntensity_; }
    void setReflectionIntensity(float v);  // clamped to 0..1
    const Fog& fog() const { return fog_; }
    void setFog(const Fog& f);

    void resetToDefaults();
    void sceneLoaded(Scene& scene) override;

  private:
    enum Property { kAmbient, kSkybox, kReflection, kFog, kPropertyCount };
    void touched(Property p) { writtenIn_[p] = engine_->activeScene(); }
    Engine* engine_;
    Color ambient_ = kDefaultAmbient;
    MaterialPtr skybox_;
    float reflectionIntensity_ = 1;
    Fog fog_;
    // Per value, the scene that was active when it was last written; compared (never
    // dereferenced) at the next load to tell whether the new scene set it.
    std::array<const Scene*, kPropertyCount> writtenIn_{};
};

}  // namespace sd
