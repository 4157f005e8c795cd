#include "content/tk/StuntScenery.h"

#include <cmath>
#include <string>

#include "content/models/Models.h"
#include "platform/core/Engine.h"

namespace content {

using sd::Color;
using sd::MeshShape;
using sd::Quat;
using sd::Vec3;

void dressStuntSky(sd::Scene& s, sd::GameObject& env) {
    // Mountains on the horizon, far enough that the roads never reach them, blue with haze.
    auto rock = models::mat("FarRock", Color(0.36f, 0.44f, 0.6f));
    auto snow = models::mat("Snow", Color(0.8f, 0.84f, 0.92f));
    const Vec3 centre{0, 0, 500};
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 40.0f * sd::kDeg2Rad + 0.3f;
        float r = 760.0f + static_cast<float>(i % 3) * 50.0f;
        float h = 170.0f + static_cast<float>((i * 7) % 5) * 30.0f;
        Vec3 p = centre + Vec3{std::cos(a) * r, -100.0f + h * 0.5f, std::sin(a) * r};
        sd::GameObject& m = models::part(s, env, "Mountain " + std::to_string(i + 1), MeshShape::Cone, p,
                                         {h * 1.6f, h, h * 1.6f}, {rock});
        // The snow stands a little proud of the rock all the way up: a cap flush with the
        // mountain's slopes would fight it in the depth buffer at this distance and speckle.
        models::part(s, m, "Cap", MeshShape::Cone, {0, h * 0.385f, 0}, {h * 0.44f, h * 0.25f, h * 0.44f}, {snow});
    }
    // Floating islands below and beside the roads: a rock cone hanging under a grass top.
    auto under = models::mat("IslandRock", Color(0.5f, 0.42f, 0.36f));
    auto grass = models::mat("IslandGrass", Color(0.36f, 0.62f, 0.3f));
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 30.0f * sd::kDeg2Rad;
        float r = 160.0f + static_cast<float>((i * 5) % 4) * 70.0f;
        float size = 24.0f + static_cast<float>((i * 3) % 4) * 10.0f;
        Vec3 p = centre + Vec3{std::cos(a) * r * 1.3f, 10.0f + static_cast<float>(i % 4) * 12.0f, std::sin(a) * r * 1.6f};
        sd::GameObject& island = s.create("Island " + std::to_string(i + 1), env);
        island.transform().setLocalPosition(p);
        models::part(s, island, "Rock", MeshShape::Cone, {0, -size * 0.45f, 0}, {size, size * 0.9f, size}, {under},
                     Quat::euler(180, 0, 0));
        models::part(s, island, "Grass", MeshShape::Cylinder, {0, 0.5f, 0}, {size * 1.02f, 1.0f, size * 1.02f}, {grass});
        models::tree(s, &island, {size * 0.15f, 1.0f, 0}, size * 0.35f, i % 2 ? models::TreeKind::Pine : models::TreeKind::Round);
    }
}

}  // namespace content
