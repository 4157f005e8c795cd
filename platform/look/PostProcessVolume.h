#pragma once
// A post-processing volume: a weight and a profile of effects. The only effect the game uses
// is chromatic aberration (the boost dresses the screen with it). A profile may lack the
// effect; tryGetChromaticAberration() is then null and callers skip it.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace sd {

struct ChromaticAberration {
    bool enabled = true;
    float intensity = 0;  // 0..1; the window clamps

    static void describe(Describe<ChromaticAberration>& d) {
        d.field("enabled", &ChromaticAberration::enabled)
            .field("intensity", &ChromaticAberration::intensity);
    }
};

struct PostProcessProfile {
    bool hasChromaticAberration = false;
    ChromaticAberration chromaticAberration;

    ChromaticAberration* tryGetChromaticAberration() {
        return hasChromaticAberration ? &chromaticAberration : nullptr;
    }
    const ChromaticAberration* tryGetChromaticAberration() const {
        return hasChromaticAberration ? &chromaticAberration : nullptr;
    }
    // Adds the effect when missing and returns it.
    ChromaticAberration& addChromaticAberration() {
        hasChromaticAberration = true;
        return chromaticAberration;
    }

    static void describe(Describe<PostProcessProfile>& d) {
        d.field("hasChromaticAberration", &PostProcessProfile::hasChromaticAberration)
            .field("chromaticAberration", &PostProcessProfile::chromaticAberration);
    }
};

class PostProcessVolume : public Behaviour {
    SD_COMPONENT(PostProcessVolume, Behaviour)
  public:
    float weight = 1;  // 0..1
    PostProcessProfile profile;

    static void describe(Describe<PostProcessVolume>& d) {
        d.field("weight", &PostProcessVolume::weight).field("profile", &PostProcessVolume::profile);
    }

    // What this volume contributes: weight × intensity, both clamped to 0..1; 0 when the
    // volume is not enabled and active, or the effect is missing or off.
    float chromaticAberrationAmount() const;
    // The strongest contribution of all volumes in the loaded scenes, for the window.
    static float chromaticAberrationAmount(const Engine& engine);
};

}  // namespace sd
