/*
 * Builds what keeps cars in the world: four walls and a kill plane under the free-roam root, and
 * one more kill plane created without a parent, so its height is a world height. The two functions
 * share no state and do not depend on each other's order.
 */
#include "content/tk/WorldSafety.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "track/KillPlane.h"

namespace content {

using sd::GameObject;
using sd::Vec3;

void addFreeRoamWalls(sd::Scene& s, GameObject& freeRoam) {
    // Walls round the ground: a concrete barrier the player sees, with an invisible collider
    // far taller than any car can climb.
    auto concrete = std::make_shared<sd::Material>("Barrier", sd::Color(0.72f, 0.72f, 0.7f));
    // 449 for a half size of 450: the walls are 2 thick, so they fill 448 to 450 and end flush
    // with the ground's edge.
    const float edge = kFreeRoamHalfSize - 1.0f;
    const float length = 2 * kFreeRoamHalfSize;
    const char* names[] = {"North", "East", "South", "West"};
    for (int i = 0; i < 4; ++i) {
        const bool alongX = i % 2 == 0;
        const float sign = i < 2 ? 1.0f : -1.0f;
        GameObject& wall = s.create(std::string("Boundary ") + names[i], freeRoam);
        wall.transform().setLocalPosition(alongX ? Vec3{0, 1.5f, sign * edge} : Vec3{sign * edge, 1.5f, 0});
        const Vec3 footprint = alongX ? Vec3{length, 0, 2} : Vec3{2, 0, length};
        auto& look = wall.addComponent<sd::Renderer>();
        look.shape = sd::MeshShape::Box;
        look.size = footprint + Vec3{0, 3, 0};
        look.setSharedMaterial(concrete);
        GameObject& block = s.create("Collider", wall);
        // Relative to the wall's centre at 1.5, so the 40-high box is centred at 20 and reaches
        // from 0 to 40, starting level with the foot of the visible barrier.
        block.transform().setLocalPosition({0, 18.5f, 0});
        block.addComponent<sd::BoxCollider>().size = footprint + Vec3{0, 40, 0};
    }
    GameObject& below = s.create("KillPlane", freeRoam);
    below.transform().setLocalPosition({0, -15, 0});
    below.addComponent<KillPlane>();
}

void addWorldFloor(sd::Scene& s) {
    GameObject& floor = s.create("WorldKillPlane");
    floor.transform().setLocalPosition({0, kWorldFloor, 0});
    floor.addComponent<KillPlane>();
}

}  // namespace content
