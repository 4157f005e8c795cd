#include "platform/window/AmbientOcclusion.h"

#include <algorithm>

namespace sd::gfx {

namespace {
// The darkest a foot gets, reached by pieces a metre and a half tall or more; thin slabs
// (road decks, markings) hardly darken.
constexpr float kDeepest = 0.5f, kFullFrom = 1.5f;
}  // namespace

float bakedOcclusion(float height, float tall, float normalY) {
    const float foot = 1.0f - (1.0f - kDeepest) * std::clamp(tall / kFullFrom, 0.0f, 1.0f);
    if (normalY < -0.5f) return foot;  // an underside sees the ground only
    const float up = tall > 1e-4f ? std::clamp(height / tall, 0.0f, 1.0f) : 1.0f;
    return foot + (1.0f - foot) * up;
}

}  // namespace sd::gfx
