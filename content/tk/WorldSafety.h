#pragma once
// What keeps every car of the TK gameplay scene in the world: the walls round the free-roam map
// (car attack and the test drive) with a kill plane under its ground, and one deep kill plane
// under everything, for whatever environment a mode builds.
namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

// Half the width of the free-roam ground; its walls stand just inside this edge.
constexpr float kFreeRoamHalfSize = 450.0f;
// The scene's last floor, below every environment's own.
constexpr float kWorldFloor = -40.0f;

// The walls round the free-roam ground and the kill plane under it, on its root.
void addFreeRoamWalls(sd::Scene& scene, sd::GameObject& freeRoamRoot);
// The deep kill plane under every environment.
void addWorldFloor(sd::Scene& scene);

}  // namespace content
