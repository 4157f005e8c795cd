#pragma once
// The nineteen levels of the classic scene "GamePlay", each a list of road steps (see
// ClassicRoad.h), and the builder of one level object: its start point (child 0), the road
// with its coins, hurdles, checkpoints and finish, the failure volume under it and the route
// the autopilot and the demo tour drive.
#include <span>
#include <vector>

#include "content/classic/ClassicRoad.h"

namespace content::classic {

std::span<const std::vector<Step>> classicLevelPlans();

struct BuiltLevel {
    sd::GameObject* root = nullptr;
    sd::GameObject* start = nullptr;
    int coins = 0;
    int hurdles = 0;
};

// Builds "Level <index + 1>" at the scene's origin, inactive (the level controller shows the
// level it plays).
BuiltLevel buildClassicLevel(sd::Scene& scene, int index, std::span<const Step> plan, const RoadLook& look);

// A failure volume tagged "GameFail" of SIZE at POS under PARENT (or at the root).
sd::GameObject& failVolume(sd::Scene& scene, sd::GameObject* parent, sd::Vec3 pos, sd::Vec3 size);

}  // namespace content::classic
