// Things beside a racing course: grandstands, tyre walls, dock cranes.
#include <algorithm>
#include <cmath>

#include "content/models/Models.h"

namespace content::models {

using sd::Color;
using sd::GameObject;
using sd::Vec3;

namespace {

// Position and yaw are local to the parent, so the builders below place their parts in the root's
// own axes and need no yaw themselves.
GameObject& rootAt(sd::Scene& s, GameObject* parent, const std::string& name, Vec3 pos, float yaw) {
    GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalRotation(sd::Quat::euler(0, yaw, 0));
    return g;
}

}  // namespace

// Row 0 is the lowest and nearest the front; each further row sits 0.7 m higher and 1.1 m further
// back. The row count is clamped to 1 to 12 before the depth is worked out, so wall and roof match
// the rows built: 5 rows give 6.5 m.
GameObject& grandstand(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float length, int rows) {
    GameObject& g = rootAt(s, parent, "Grandstand", pos, yaw);
    rows = std::clamp(rows, 1, 12);
    const float step = 1.1f, rise = 0.7f, depth = step * static_cast<float>(rows) + 1;
    auto concrete = mat("Stand", Color(0.62f, 0.63f, 0.66f));
    auto seat = mat("Seats", Color(0.15f, 0.35f, 0.75f));
    auto roof = mat("StandRoof", Color(0.85f, 0.86f, 0.88f));
    auto steel = mat("StandSteel", Color(0.3f, 0.32f, 0.36f));
    // The crowd in a few colours, in blocks of a few seats.
    const Color shirts[] = {{0.85f, 0.2f, 0.15f}, {0.95f, 0.85f, 0.3f}, {0.2f, 0.5f, 0.85f}, {0.95f, 0.95f, 0.95f},
                            {0.25f, 0.6f, 0.3f}};
    std::vector<sd::MaterialPtr> crowd;
    for (const Color& c : shirts) crowd.push_back(mat("Crowd", c));
    // Blocks are at least 4.5 m long unless the minimum of two forces them shorter. A 30 m stand
    // gets 6 blocks, and dividing again by that whole number makes them 5 m each, filling the
    // length.
    const int blocks = std::max(2, static_cast<int>(length / 4.5f));
    const float blockLen = length / static_cast<float>(blocks);
    for (int r = 0; r < rows; ++r) {
        const float fr = static_cast<float>(r);
        // Each step's box runs from the ground up to its top. Row 0 is 0.7 m high and covers z =
        // -0.5 to -1.6, where row 1 begins.
        const float top = rise * (fr + 1), z = -step * (fr + 0.5f) - 0.5f;
        part(s, g, "Step " + std::to_string(r + 1), sd::MeshShape::Box, {0, top * 0.5f, z}, {length, top, step},
             {concrete});
        part(s, g, "Seats " + std::to_string(r + 1), sd::MeshShape::Box, {0, top + 0.2f, z - 0.2f},
             {length - 0.4f, 0.4f, 0.5f}, {seat});
        for (int b = 0; b < blocks; ++b) {
            // Skips blocks where b and r are equal modulo 5, so the gaps climb diagonally: blocks
            // 0 and 5 in row 0, 1 and 6 in row 1.
            if ((r * 7 + b * 3) % 5 == 0) continue;  // a few empty blocks
            const float x = -length * 0.5f + blockLen * (static_cast<float>(b) + 0.5f);
            part(s, g, "Crowd", sd::MeshShape::Bevel, {x, top + 0.65f, z - 0.05f}, {blockLen - 0.5f, 0.7f, 0.45f},
                 {crowd[static_cast<size_t>((r * 3 + b * 2) % 5)]});
        }
    }
    const float high = rise * static_cast<float>(rows);
    part(s, g, "Back", sd::MeshShape::Box, {0, (high + 3.2f) * 0.5f, -depth + 0.15f}, {length, high + 3.2f, 0.3f},
         {concrete});
    for (int i = 0; i <= 3; ++i) {
        const float x = -length * 0.5f + 0.3f + (length - 0.6f) * static_cast<float>(i) / 3.0f;
        part(s, g, "Post", sd::MeshShape::Box, {x, (high + 3.2f) * 0.5f, -0.3f}, {0.25f, high + 3.2f, 0.25f}, {steel});
    }
    // Before the tilt the roof reaches 0.8 m beyond the front and 0.4 m behind the back.
    part(s, g, "Roof", sd::MeshShape::Box, {0, high + 3.3f, -depth * 0.5f + 0.2f}, {length + 1, 0.25f, depth + 1.2f},
         {roof}, sd::Quat::euler(-4, 0, 0));
    part(s, g, "Rail", sd::MeshShape::Box, {0, 1.0f, 0.1f}, {length, 0.12f, 0.12f}, {steel});
    return g;
}

GameObject& tyreWall(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float length, float height,
                     Color color) {
    GameObject& g = rootAt(s, parent, "TyreWall", pos, yaw);
    auto rubber = mat("Tyres", Color(0.07f, 0.07f, 0.08f));
    auto paint = mat("TyreMarker", color);
    const float dia = 0.62f;
    // Rounds down so no stack passes the end: 10 m gives 16 stacks. A very short wall still gets
    // one.
    const int n = std::max(1, static_cast<int>(length / dia));
    for (int row = 0; row < 2; ++row) {
        // The second row is shifted by half a stack and has one fewer, so it stays within the
        // first row's ends. With the rows 0.54 m apart, neighbouring stacks are about 0.62 m
        // between centres and just touch.
        const float x = (row ? 0.27f : -0.27f), shift = row ? dia * 0.5f : 0.0f;
        for (int i = 0; i < n - row; ++i) {
            const float z = -length * 0.5f + dia * (static_cast<float>(i) + 0.5f) + shift;
            const bool marked = (i + row * 2) % 5 == 0;
            part(s, g, "Stack", sd::MeshShape::Cylinder, {x, height * 0.5f, z}, {dia, height, dia},
                 {marked ? paint : rubber});
        }
    }
    return g;
}

GameObject& crane(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float height, Color color) {
    GameObject& g = rootAt(s, parent, "Crane", pos, yaw);
    auto paint = mat("CranePaint", color);
    auto dark = mat("CraneCab", Color(0.2f, 0.22f, 0.25f));
    // The legs stand at x = -7 and 7, z = -5 and 5.
    const float span = 14, gauge = 10;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            part(s, g, "Leg", sd::MeshShape::Box, {sx * span * 0.5f, height * 0.5f, sz * gauge * 0.5f},
                 {0.9f, height, 0.9f}, {paint});
    for (float sz : {-1.0f, 1.0f})
        part(s, g, "Beam", sd::MeshShape::Box, {0, height - 0.6f, sz * gauge * 0.5f}, {span + 1, 1.2f, 0.9f}, {paint});
    // The low sills run along z, joining the legs on each side, which keeps the way through along
    // z open.
    for (float sx : {-1.0f, 1.0f})
        part(s, g, "Sill", sd::MeshShape::Box, {sx * span * 0.5f, 1.2f, 0}, {0.8f, 0.8f, gauge}, {paint});
    // Centred at x = 11 and 40 m long, the boom runs from x = -9 to 31, so most of it hangs beyond
    // the legs on +x.
    part(s, g, "Boom", sd::MeshShape::Box, {span * 0.5f + 4, height + 0.6f, 0}, {span + 26, 1.2f, 2.2f}, {paint});
    part(s, g, "Cab", sd::MeshShape::Box, {span * 0.5f - 1, height - 1.2f, 0}, {3, 2.4f, 2.6f}, {dark});
    part(s, g, "Apex", sd::MeshShape::Cone, {-span * 0.5f, height + 3.2f, 0}, {1.6f, 4.2f, 1.6f}, {paint});
    return g;
}

}  // namespace content::models
