#include "content/mode/City.h"
#include "content/looks/Surfaces.h"
#include "content/Stage.h"
#include "content/mode/Pieces.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/models/Models.h"
#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "scenery/streetlight.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Vec3;

namespace {

using mode::look;

void solid(GameObject& g, sd::MeshShape shape, Vec3 size, sd::MaterialPtr m) {
    look(g, shape, size, std::move(m));
    g.addComponent<sd::BoxCollider>().size = size;
}

sd::MaterialPtr mat(const std::string& name, Color c, Color glow = Color::clear()) {
    auto m = std::make_shared<sd::Material>(name, c);
    if (glow.a > 0) m->setColor("_EmissionColor", glow);
    return looks::surfaceByName(m);
}

struct Palette {
    sd::MaterialPtr grass = mat("Grass", {0.27f, 0.48f, 0.22f});
    sd::MaterialPtr asphalt = mat("Asphalt", {0.19f, 0.19f, 0.21f});
    sd::MaterialPtr junction = mat("Junction", {0.21f, 0.21f, 0.23f});
    sd::MaterialPtr marking = mat("Marking", {0.95f, 0.92f, 0.7f});
    sd::MaterialPtr kerb = mat("Pavement", {0.55f, 0.55f, 0.52f});
    sd::MaterialPtr pole = mat("Pole", {0.25f, 0.27f, 0.3f});
    sd::MaterialPtr lamp = mat("Lamp", {1, 0.93f, 0.7f}, {1, 0.85f, 0.55f, 1});
    sd::MaterialPtr window = mat("Windows", {0.55f, 0.7f, 0.85f}, {0.35f, 0.45f, 0.55f, 1});
    sd::MaterialPtr roof = mat("Roof", {0.3f, 0.3f, 0.32f});
    sd::MaterialPtr trunk = mat("Trunk", {0.4f, 0.27f, 0.15f});
    sd::MaterialPtr leaves = mat("Leaves", {0.2f, 0.45f, 0.18f});
    sd::MaterialPtr ramp = mat("Ramp", {0.85f, 0.45f, 0.1f});
    std::vector<sd::MaterialPtr> walls{
        mat("Wall Sand", {0.78f, 0.7f, 0.55f}), mat("Wall Brick", {0.62f, 0.32f, 0.25f}),
        mat("Wall Grey", {0.6f, 0.62f, 0.66f}), mat("Wall Cream", {0.88f, 0.85f, 0.76f}),
        mat("Wall Teal", {0.3f, 0.5f, 0.52f})};
};

// A building from the model library with a collider of its footprint and height.
void building(sd::Scene& s, GameObject& parent, Vec3 centre, Vec3 size, int seed) {
    static const Color walls[] = {{0.78f, 0.7f, 0.55f}, {0.62f, 0.32f, 0.25f}, {0.6f, 0.62f, 0.66f},
                                  {0.88f, 0.85f, 0.76f}, {0.3f, 0.5f, 0.52f}};
    models::BuildingStyle st;
    st.width = size.x;
    st.depth = size.z;
    st.floors = std::max(2, static_cast<int>(size.y / st.floorHeight));
    st.wall = walls[static_cast<size_t>(seed) % std::size(walls)];
    st.roof = seed % 5 == 0 ? models::RoofKind::Gable : models::RoofKind::Flat;
    GameObject& b = models::building(s, &parent, centre, static_cast<float>(90 * (seed % 4)), st);
    auto& box = b.addComponent<sd::BoxCollider>();
    const float h = static_cast<float>(st.floors) * st.floorHeight;
    box.size = {size.x, h, size.z};
    box.center = {0, h * 0.5f, 0};
}

// A street light that falls when hit: its own body from the first contact.
void streetLight(sd::Scene& s, GameObject& parent, Vec3 pos, float yaw, int n) {
    GameObject& pole = models::streetLight(s, &parent, pos, yaw, 7, n % 4 == 0);
    pole.name = "StreetLight " + std::to_string(n);
    auto& box = pole.addComponent<sd::BoxCollider>();
    box.size = {0.3f, 7, 0.3f};
    box.center = {0, 3.5f, 0};
    pole.addComponent<streetlight>();
}

}  // namespace

City buildCity(sd::Scene& s) {
    City c;
    Palette p;
    GameObject& root = s.create("City");
    c.root = &root;

    // Ground drawn in 100 m tiles, solid as one box: the static world is a few large colliders
    // rather than hundreds of small ones, each of which the physics looks at every step.
    GameObject& ground = s.create("Ground", root);
    for (int ix = -3; ix <= 3; ++ix)
        for (int iz = -3; iz <= 3; ++iz)
            look(at(s, &ground, "Tile", {ix * 100.0f, -0.5f, iz * 100.0f}), sd::MeshShape::Box,
                 {100, 1, 100}, p.grass);
    auto& groundBox = ground.addComponent<sd::BoxCollider>();
    groundBox.size = {700, 1, 700};
    groundBox.center = {0, -0.5f, 0};

    // Streets: along x and along z on every grid line, drawn in pieces between the junctions,
    // solid as one strip a line (the strips cross at the junctions, at the same height).
    GameObject& streets = s.create("Streets", root);
    const int lines = static_cast<int>(2 * kHalf / kBlock) + 1;
    const float piece = (kBlock - kRoadWidth) / 2;  // two pieces per block side
    const float length = 2 * kHalf + kRoadWidth;
    int n = 0;
    for (int li = 0; li < lines; ++li) {
        const float g = -kHalf + kBlock * static_cast<float>(li);
        for (int axis = 0; axis < 2; ++axis) {
            GameObject& strip = at(s, &streets, "Street " + std::to_string(li + 1) + "xz"[axis],
                                   axis ? Vec3{0, -0.4f, g} : Vec3{g, -0.4f, 0});
            strip.addComponent<sd::BoxCollider>().size =
                axis ? Vec3{length, 1, kRoadWidth} : Vec3{kRoadWidth, 1, length};
        }
        for (int bi = 0; bi + 1 < lines; ++bi) {
            const float a = -kHalf + kBlock * static_cast<float>(bi) + kRoadWidth / 2;
            for (int k = 0; k < 2; ++k) {
                const float mid = a + piece * (static_cast<float>(k) + 0.5f);
                for (int axis = 0; axis < 2; ++axis) {
                    const Vec3 pos = axis ? Vec3{mid, -0.4f, g} : Vec3{g, -0.4f, mid};
                    const Vec3 size =
                        axis ? Vec3{piece, 1, kRoadWidth} : Vec3{kRoadWidth, 1, piece};
                    GameObject& road = at(s, &streets, "Road " + std::to_string(++n), pos);
                    look(road, sd::MeshShape::Box, size, p.asphalt);
                    // The dashed centre line.
                    look(at(s, &road, "Line", {0, 0.51f, 0}), sd::MeshShape::Box,
                         axis ? Vec3{piece * 0.5f, 0.02f, 0.3f} : Vec3{0.3f, 0.02f, piece * 0.5f},
                         p.marking);
                }
            }
        }
        for (int lj = 0; lj < lines; ++lj) {
            const float h = -kHalf + kBlock * static_cast<float>(lj);
            look(at(s, &streets, "Junction " + std::to_string(li) + "." + std::to_string(lj),
                    {g, -0.4f, h}),
                 sd::MeshShape::Box, {kRoadWidth, 1, kRoadWidth}, p.junction);
        }
    }

    // Blocks: buildings round each, a park with a lake in one, an open square with ramps in
    // another.
    GameObject& blocks = s.create("Blocks", root);
    GameObject& lights = s.create("StreetLights", root);
    int b = 0, t = 0, l = 0;
    const int blocksPerSide = lines - 1;
    for (int bx = 0; bx < blocksPerSide; ++bx)
        for (int bz = 0; bz < blocksPerSide; ++bz) {
            const float cx = -kHalf + kBlock * (static_cast<float>(bx) + 0.5f);
            const float cz = -kHalf + kBlock * (static_cast<float>(bz) + 0.5f);
            const float inner = kBlock - kRoadWidth - 8;  // leaves a pavement round the block
            GameObject& block = at(
                s, &blocks, "Block " + std::to_string(bx) + "." + std::to_string(bz), {cx, 0, cz});
            solid(at(s, &block, "Pavement", {0, -0.35f, 0}), sd::MeshShape::Box,
                  {inner + 6, 0.9f, inner + 6}, p.kerb);
            if (bx == 2 && bz == 1) {
                // The park and its lake: driving in is a fall, the car comes back at its last save
                // point.
                solid(at(s, &block, "Lawn", {0, 0.1f, 0}), sd::MeshShape::Box, {inner, 0.2f, inner},
                      p.grass);
                models::lake(s, &block, {0, 0.3f, 0}, inner * 0.7f, inner * 0.7f, true);
                GameObject& drown = at(s, &block, "LakeWater", {0, 0.5f, 0});
                drown.tag = "GameOver";
                auto& v = drown.addComponent<sd::BoxCollider>();
                v.size = {inner * 0.6f, 1.0f, inner * 0.6f};
                v.isTrigger = true;
                for (int i = 0; i < 10; ++i) {
                    const float a = static_cast<float>(i) * 36.0f * sd::kDeg2Rad;
                    ++t;
                    models::tree(s, &block,
                                 {std::cos(a) * inner * 0.43f, 0.2f, std::sin(a) * inner * 0.43f},
                                 6.0f + static_cast<float>(t % 3),
                                 t % 2 ? models::TreeKind::Pine : models::TreeKind::Round);
                }
                continue;
            }
            if (bx == 1 && bz == 2) {
                // The stunt square: a flat plaza with ramps.
                solid(at(s, &block, "Plaza", {0, 0.05f, 0}), sd::MeshShape::Box,
                      {inner + 6, 0.2f, inner + 6}, p.asphalt);
                for (int r = 0; r < 3; ++r) {
                    GameObject& ramp = at(s, &block, "Ramp " + std::to_string(r + 1),
                                          {-30.0f + 30.0f * static_cast<float>(r), 1.2f, 0});
                    ramp.transform().setLocalRotation(
                        sd::Quat::euler(-12.0f - 4.0f * static_cast<float>(r), 0, 0));
                    solid(ramp, sd::MeshShape::Box, {10, 0.6f, 14}, p.ramp);
                }
                continue;
            }
            // Four buildings per block, heights varied by position so the skyline rises to the
            // centre.
            const float centreFactor = 1.0f - (std::fabs(cx) + std::fabs(cz)) / (4 * kHalf);
            for (int q = 0; q < 4; ++q) {
                const float qx = (q % 2 ? 1.0f : -1.0f) * inner * 0.25f;
                const float qz = (q < 2 ? 1.0f : -1.0f) * inner * 0.25f;
                const int seed = (bx * 7 + bz * 13 + q * 5) % 11;
                const float h = 10.0f + 40.0f * centreFactor + 3.0f * static_cast<float>(seed);
                const float w = inner * 0.42f - static_cast<float>(seed % 3) * 2.0f;
                building(s, block, {qx, 0.1f, qz}, {w, h, w}, seed + (++b % 3));
            }
        }
    // Street lights along the streets, on alternate sides, facing the road.
    for (int li = 0; li < lines; ++li) {
        const float g = -kHalf + kBlock * static_cast<float>(li);
        for (int bi = 0; bi + 1 < lines; ++bi) {
            const float mid = -kHalf + kBlock * (static_cast<float>(bi) + 0.5f);
            const float off = kRoadWidth / 2 + 1.2f;
            streetLight(s, lights, {g + off, 0, mid}, -90, ++l);
            streetLight(s, lights, {mid, 0, g - off}, 0, ++l);
        }
    }

    // The city's edge: a wall all round (the ground goes on a little beyond it), and a
    // failure volume under everything for whatever still gets over it.
    GameObject& edge = s.create("CityEdge", root);
    const float wallAt = kHalf + 50;
    for (int i = 0; i < 4; ++i) {
        const bool alongZ = i % 2 == 0;
        const float sign = i < 2 ? 1.0f : -1.0f;
        GameObject& wall = at(s, &edge, "Wall " + std::to_string(i + 1),
                              alongZ ? Vec3{sign * wallAt, 1.5f, 0} : Vec3{0, 1.5f, sign * wallAt});
        solid(wall, sd::MeshShape::Box,
              alongZ ? Vec3{2, 3, 2 * wallAt + 2} : Vec3{2 * wallAt + 2, 3, 2}, p.kerb);
    }
    GameObject& pit = at(s, &edge, "BelowTheCity", {0, -30, 0});
    pit.tag = "GameOver";
    auto& pitVolume = pit.addComponent<sd::BoxCollider>();
    pitVolume.size = {3000, 10, 3000};
    pitVolume.isTrigger = true;

    // The places the gameplay uses. Lanes: traffic keeps to the right, 4 m off the centre line.
    const float lane = kHalf - 4;
    c.trafficLoop = {{lane, 0.5f, -lane}, {lane, 0.5f, 0},  {lane, 0.5f, lane},   {0, 0.5f, lane},
                     {-lane, 0.5f, lane}, {-lane, 0.5f, 0}, {-lane, 0.5f, -lane}, {0, 0.5f, -lane}};
    c.start = &at(s, &root, "StartPoint", {4, 1.0f, -150}, 0);
    GameObject& posts = s.create("PolicePosts", root);
    // Police posts round the start, so a chase begins within seconds: behind, on both cross
    // streets and up the avenue.
    const Vec3 postAt[] = {{-4, 1, -225}, {116, 1, -124}, {-116, 1, -116}, {-4, 1, 0}};
    const float postYaw[] = {0, -90, 90, 180};
    for (int i = 0; i < 4; ++i)
        c.policePosts.push_back(&at(s, &posts, "PolicePost " + std::to_string(i + 1), postAt[i],
                                    postYaw[i]));
    // The thief's loop: round the two central blocks, on the inner lane.
    GameObject& route = s.create("ThiefRoute", root);
    const Vec3 loop[] = {{4, 0.9f, -116}, {4, 0.9f, 116},  {116, 0.9f, 116},
                         {116, 0.9f, 4},  {-116, 0.9f, 4}, {-116, 0.9f, -116}};
    for (int i = 0; i < 6; ++i)
        c.thiefRoute.push_back(&at(s, &route, "Waypoint " + std::to_string(i + 1), loop[i]));
    for (int i : {0, 2, 4}) c.thiefStarts.push_back(c.thiefRoute[static_cast<size_t>(i)]);
    c.missionSpot = {-4, 0, -60};
    c.speedCameraSpots = {{0, 0, 60}, {60, 0, 0}};
    c.speedCameraYaw = {0, 90};
    return c;
}

}  // namespace content
