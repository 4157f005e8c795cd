// Water and the things along it.
#include <cmath>

#include "content/models/Models.h"
#include "platform/look/Renderer.h"

namespace content::models {

using sd::Color;
using sd::GameObject;
using sd::Vec3;

sd::MaterialPtr water(const std::string& name, Color deep) {
    sd::MaterialPtr m = mat(name, deep);
    m->setFloat("_Water", 1);
    m->setFloat("_Glossiness", 0.9f);
    return m;
}

GameObject& lake(sd::Scene& s, GameObject* parent, Vec3 pos, float width, float depth, bool round, Color deep,
                 float margin) {
    GameObject& g = s.create("Lake", parent);
    g.transform().setLocalPosition(pos);
    const sd::MeshShape shape = round ? sd::MeshShape::Cylinder : sd::MeshShape::Box;
    // Thin slabs (a plane's top and bottom are one face, a slab's sides show the waterline).
    part(s, g, "Water", shape, {0, -0.05f, 0}, {width, 0.1f, depth}, {water("Water", deep)}).getComponent<sd::Renderer>()
        ->castShadows = false;
    part(s, g, "Shore", shape, {0, -0.09f, 0}, {width + 2 * margin, 0.1f, depth + 2 * margin},
         {mat("Sand", Color(0.66f, 0.58f, 0.42f))})
        .getComponent<sd::Renderer>()
        ->castShadows = false;
    // Stones along the waterline, every few metres, each its own size and turn.
    auto stone = mat("Stone", Color(0.52f, 0.5f, 0.47f));
    const float rx = width * 0.5f + margin * 0.35f, rz = depth * 0.5f + margin * 0.35f;
    const float around = round ? 3.1416f * (rx + rz) : 4 * (rx + rz);
    const int n = std::max(8, static_cast<int>(around / 7.0f));
    for (int i = 0; i < n; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        Vec3 at;
        if (round) {
            const float a = t * 6.2832f;
            at = {std::cos(a) * rx, 0, std::sin(a) * rz};
        } else {
            // Round the rectangle's edge: t walks the four sides in turn.
            const float u = t * 4 - std::floor(t * 4), side = std::floor(t * 4);
            const float x = -rx + 2 * rx * u, z = -rz + 2 * rz * u;
            at = side == 0 ? Vec3{x, 0, -rz} : side == 1 ? Vec3{rx, 0, z} : side == 2 ? Vec3{-x, 0, rz} : Vec3{-rx, 0, -z};
        }
        const float k = 0.6f + 0.5f * std::fabs(std::sin(static_cast<float>(i) * 2.3f));
        part(s, g, "Stone", sd::MeshShape::Sphere, at, {1.1f * k, 0.45f * k, 0.8f * k}, {stone},
             sd::Quat::euler(0, static_cast<float>(i) * 47.0f, 0));
    }
    return g;
}

}  // namespace content::models
