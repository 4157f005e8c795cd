#pragma once
// The far scenery round the stunt levels' roads in the sky: a ring of snow-capped mountains
// on the horizon and floating islands with trees below the roads. Looks only (no colliders).
namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

void dressStuntSky(sd::Scene& s, sd::GameObject& env);

}  // namespace content
