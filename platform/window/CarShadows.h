#pragma once
// The soft shadow under each car when no shadow map is drawn (the lower quality levels): a
// dark patch of the car's footprint laid on the ground found straight below it, fading as the
// car rises off it in a jump.
#include <array>
#include <vector>

#include "platform/core/Engine.h"

namespace sd::gfx {

struct GroundShadow {
    std::array<Vec3, 4> corners;  // on the ground, in order round the patch
    float darkness = 0;           // 0..1
};

// The patches of the cars within REACH metres of EYE.
std::vector<GroundShadow> carGroundShadows(Engine& engine, Vec3 eye, float reach = 80);

}  // namespace sd::gfx
