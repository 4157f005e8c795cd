#pragma once
// The far scenery round the stunt levels' roads in the sky: a ring of snow-capped mountains
// on the horizon and floating islands with trees below the roads (the stunt environment's);
// and each level's own setting below and beside its road (canyon walls, a frozen lake, night
// rooftops, a volcano). Looks only (no colliders).
#include "content/tk/StuntTheme.h"
#include "platform/core/Math.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

void dressStuntSky(sd::Scene& s, sd::GameObject& env);

// Lays the setting of KIND under LEVEL round the road that spans LO to HI.
void dressStuntTheme(sd::Scene& s, sd::GameObject& level, StuntThemeKind kind, sd::Vec3 lo,
                     sd::Vec3 hi);

}  // namespace content
