/*
 * Works out the strength of the chromatic aberration, per volume and across all of them, afresh on
 * each call.
 */
#include "platform/look/PostProcessVolume.h"

#include <algorithm>

namespace sd {

SD_REGISTER(PostProcessVolume)

float PostProcessVolume::chromaticAberrationAmount() const {
    const ChromaticAberration* ca = profile.tryGetChromaticAberration();
    if (!ca || !ca->enabled || !enabled() || !gameObject().activeInHierarchy()) return 0;
    return clamp01(weight) * clamp01(ca->intensity);
}

float PostProcessVolume::chromaticAberrationAmount(const Engine& engine) {
    // Contributions do not add up: 0.3 and 0.5 give 0.5, and no volumes give 0.
    float best = 0;
    for (const PostProcessVolume* v : engine.findObjectsOfType<PostProcessVolume>())
        best = std::max(best, v->chromaticAberrationAmount());
    return best;
}

}  // namespace sd
