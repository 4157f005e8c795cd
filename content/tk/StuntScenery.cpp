/*
 * Builds the far scenery of the stunt levels out of primitive shapes. One entry point sets a fixed
 * ring of mountains and islands. The other takes a kind and a box from lo to hi, and hands both to
 * the one builder for that setting. Those builders share a small hash in place of random numbers,
 * so the same box gives the same scenery each time. They hang heights from lo.y and spread props
 * by the box's x and z; hi.y changes nothing.
 */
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

// Positions are fixed in env's own space around z = 500 and take no account of the road. The
// nearest mountain foot is that of the seventh: 760 m out, 230 m tall and 368 m wide, it begins
// 576 m from the centre.
void dressStuntSky(sd::Scene& s, sd::GameObject& env) {
    // Mountains on the horizon, far enough that the roads never reach them, blue with haze.
    auto rock = models::mat("FarRock", Color(0.36f, 0.44f, 0.6f));
    auto snow = models::mat("Snow", Color(0.8f, 0.84f, 0.92f));
    const Vec3 centre{0, 0, 500};
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 40.0f * sd::kDeg2Rad + 0.3f;
        float r = 760.0f + static_cast<float>(i % 3) * 50.0f;
        // The remainder shuffles the heights in steps of 30 m: 170, 230, 290, 200, 260, then again
        // from 170. The middle sits at -100 + h/2, so the feet share the level y = -100 whatever
        // the height.
        float h = 170.0f + static_cast<float>((i * 7) % 5) * 30.0f;
        Vec3 p = centre + Vec3{std::cos(a) * r, -100.0f + h * 0.5f, std::sin(a) * r};
        sd::GameObject& m = models::part(s, env, "Mountain " + std::to_string(i + 1),
                                         MeshShape::Cone, p, {h * 1.6f, h, h * 1.6f}, {rock});
        // The snow stands a little proud of the rock all the way up: a cap flush with the
        // mountain's slopes would fight it in the depth buffer at this distance and speckle.
        models::part(s, m, "Cap", MeshShape::Cone, {0, h * 0.385f, 0},
                     {h * 0.44f, h * 0.25f, h * 0.44f}, {snow});
    }
    // Floating islands below and beside the roads: a rock cone hanging under a grass top.
    auto under = models::mat("IslandRock", Color(0.5f, 0.42f, 0.36f));
    auto grass = models::mat("IslandGrass", Color(0.36f, 0.62f, 0.3f));
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 30.0f * sd::kDeg2Rad;
        // The remainders here tie distance, size and height together in a cycle of four: 160 m out
        // with size 24 at y 10, then 230/54/22, 300/44/34 and 370/34/46. The highest island stays
        // below kSkyHeight.
        float r = 160.0f + static_cast<float>((i * 5) % 4) * 70.0f;
        float size = 24.0f + static_cast<float>((i * 3) % 4) * 10.0f;
        Vec3 p = centre + Vec3{std::cos(a) * r * 1.3f, 10.0f + static_cast<float>(i % 4) * 12.0f,
                               std::sin(a) * r * 1.6f};
        sd::GameObject& island = s.create("Island " + std::to_string(i + 1), env);
        island.transform().setLocalPosition(p);
        // The half turn about x points the cone down. At size 24 it is 21.6 m tall with its middle
        // at -10.8, so its flat side meets the grass at the island's origin.
        models::part(s, island, "Rock", MeshShape::Cone, {0, -size * 0.45f, 0},
                     {size, size * 0.9f, size}, {under}, Quat::euler(180, 0, 0));
        models::part(s, island, "Grass", MeshShape::Cylinder, {0, 0.5f, 0},
                     {size * 1.02f, 1.0f, size * 1.02f}, {grass});
        models::tree(s, &island, {size * 0.15f, 1.0f, 0}, size * 0.35f,
                     i % 2 ? models::TreeKind::Pine : models::TreeKind::Round);
    }
}

}  // namespace content

namespace content {

namespace {

// A small, repeatable spread of numbers in 0..1 for the props of a setting.
float spread(int i, int salt) {
    // Unsigned arithmetic makes the overflow wrap in a defined way. The salt separates the
    // properties of one prop: two that shared a salt would rise and fall together, so a new
    // property needs a number not used below.
    const unsigned h =
        static_cast<unsigned>(i * 2654435761u) ^ static_cast<unsigned>(salt * 40503u);
    // The result runs from 0 to 0.999 and never reaches 1, so a range written as 90 + 40 * spread
    // stays just short of 130. For i = 0 and salt 1, 40503 >> 8 is 158, which gives 0.158.
    return static_cast<float>((h >> 8) % 1000) / 1000.0f;
}

void canyon(sd::Scene& s, sd::GameObject& g, Vec3 lo, Vec3 hi) {
    auto rock = models::mat("CanyonRock", Color(0.72f, 0.42f, 0.26f));
    auto band = models::mat("CanyonBand", Color(0.86f, 0.6f, 0.4f));
    auto sand = models::mat("CanyonFloor", Color(0.8f, 0.62f, 0.42f));
    auto river = models::mat("CanyonRiver", Color(0.2f, 0.45f, 0.55f));
    river->setFloat("_Surface", 0);
    sand->setFloat("_Surface", 6);
    const Vec3 mid = (lo + hi) * 0.5f;
    const float floorY = lo.y - 140;
    models::part(s, g, "Floor", MeshShape::Box, {mid.x, floorY, mid.z},
                 {hi.x - lo.x + 900, 2, hi.z - lo.z + 900}, {sand});
    // The floor's top is at floorY + 1 and the river spans 0.95 to 1.45 above floorY: sunk
    // slightly into the sand, with its surface clear of it.
    models::part(s, g, "River", MeshShape::Box, {mid.x, floorY + 1.2f, mid.z},
                 {30, 0.5f, hi.z - lo.z + 900}, {river});
    // Mesas either side of the road, their flat tops well below it.
    for (int i = 0; i < 14; ++i) {
        // Even i stand on the lo.x side and odd i on the hi.x side. The whole-number i / 2 below
        // gives both of a pair the same z: over a 400 m span the seven pairs stand 100 m apart,
        // from lo.z - 100 to hi.z + 100.
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z =
            lo.z - 150 + (hi.z - lo.z + 300) * (static_cast<float>(i / 2) + 0.5f) / 7.0f;
        // The 90 m minimum keeps mesas outside the box: the widest, 90 by 117 m and turned by 30
        // degrees, reaches about 68 m from its middle. Larger widths need a larger offset.
        const float x = (side > 0 ? hi.x : lo.x) + side * (90 + 80 * spread(i, 1));
        const float h = 90 + 40 * spread(i, 2);
        const float w = 50 + 40 * spread(i, 3);
        sd::GameObject& m =
            models::part(s, g, "Mesa", MeshShape::Bevel, {x, floorY + h * 0.5f, z},
                         {w, h, w * 1.3f}, {rock}, Quat::euler(0, 30 * spread(i, 4), 0));
        // Slightly wider than the mesa on each side, so the stripe shows outside the rock instead
        // of sharing its faces; as a child it turns with the mesa.
        models::part(s, m, "Band", MeshShape::Box, {0, h * 0.2f, 0}, {w * 1.02f, 6, w * 1.32f},
                     {band});
    }
}

void frozenLake(sd::Scene& s, sd::GameObject& g, Vec3 lo, Vec3 hi) {
    auto ice = models::mat("Ice", Color(0.78f, 0.88f, 0.96f));
    ice->setFloat("_Surface", 11);
    auto snow = models::mat("Snow", Color(0.93f, 0.95f, 0.98f));
    auto rock = models::mat("IceRock", Color(0.45f, 0.5f, 0.58f));
    const Vec3 mid = (lo + hi) * 0.5f;
    const float lakeY = lo.y - 90;
    models::part(s, g, "Lake", MeshShape::Disc, {mid.x, lakeY, mid.z}, {1400, 1, 1400}, {ice});
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 6.283f;
        const float r = 330 + 120 * spread(i, 5);
        const Vec3 p{mid.x + std::cos(a) * r, lakeY, mid.z + std::sin(a) * r};
        // Hills stay under 90 m, the lake's depth below lo.y, so their peaks end below the lowest
        // road. That matters because the ring is sized without regard to the box, and a long road
        // can pass over it.
        const float h = 40 + 50 * spread(i, 6);
        sd::GameObject& hill =
            models::part(s, g, "Shore", MeshShape::Cone, p + Vec3{0, h * 0.5f, 0},
                         {h * 1.8f, h, h * 1.8f}, {rock});
        models::part(s, hill, "Snow", MeshShape::Cone, {0, h * 0.3f, 0},
                     {h * 0.8f, h * 0.42f, h * 0.8f}, {snow});
    }
    // Snowy islands with pines out on the ice.
    for (int i = 0; i < 6; ++i) {
        const Vec3 p{mid.x + (spread(i, 7) - 0.5f) * 400, lakeY + 1,
                     mid.z + (spread(i, 8) - 0.5f) * 400};
        sd::GameObject& isle =
            models::part(s, g, "Isle", MeshShape::Cylinder, p, {30, 2, 30}, {snow});
        models::tree(s, &isle, {0, 1, 0}, 14, models::TreeKind::Pine);
    }
}

void rooftops(sd::Scene& s, sd::GameObject& g, Vec3 lo, Vec3 hi) {
    auto wall = models::mat("Tower", Color(0.22f, 0.24f, 0.3f));
    wall->setFloat("_Surface", 5);
    auto roof = models::mat("Roof", Color(0.16f, 0.17f, 0.2f));
    roof->setFloat("_Surface", 3);
    auto beacon = models::mat("Beacon", Color(1.0f, 0.2f, 0.15f), Color(1.0f, 0.2f, 0.1f));
    auto sign = models::mat("Sign", Color(0.2f, 0.9f, 1.0f), Color(0.1f, 0.7f, 0.9f));
    const float ground = lo.y - 110;
    // Blocks along both sides of the road's span, their roofs 15 to 45 m below the road.
    const int rows = 9;
    for (int i = 0; i < rows * 2; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float t = (static_cast<float>(i / 2) + 0.5f) / rows;
        const float z = lo.z - 80 + (hi.z - lo.z + 160) * t;
        const float x = (side > 0 ? hi.x : lo.x) + side * (45 + 40 * spread(i, 9));
        // The roof is chosen first and the height follows from it, so towers of different heights
        // share one ground: a roof at lo.y - 30 makes an 80 m tower.
        const float top = lo.y - 15 - 30 * spread(i, 10);
        const float h = top - ground;
        const float w = 24 + 16 * spread(i, 11);
        sd::GameObject& b = models::part(s, g, "Tower", MeshShape::Box, {x, ground + h * 0.5f, z},
                                         {w, h, w}, {wall});
        models::part(s, b, "Roof", MeshShape::Box, {0, h * 0.5f + 0.4f, 0},
                     {w * 1.04f, 0.8f, w * 1.04f}, {roof});
        models::part(s, b, "Beacon", MeshShape::Sphere, {0, h * 0.5f + 2.0f, 0}, {1.2f, 1.2f, 1.2f},
                     {beacon});
        // Every third tower carries a sign. Negating side puts it on the wall facing the road, and
        // 0.51 of the width holds it just outside that wall.
        if (i % 3 == 0)
            models::part(s, b, "Sign", MeshShape::Box, {-side * w * 0.51f, h * 0.3f, 0},
                         {0.4f, 6, w * 0.6f}, {sign});
    }
}

void volcano(sd::Scene& s, sd::GameObject& g, Vec3 lo, Vec3 hi) {
    auto ash = models::mat("Ash", Color(0.2f, 0.16f, 0.15f));
    auto lava = models::mat("Lava", Color(1.0f, 0.35f, 0.05f), Color(1.0f, 0.3f, 0.02f));
    auto crust = models::mat("Crust", Color(0.3f, 0.12f, 0.08f), Color(0.25f, 0.05f, 0.0f));
    const Vec3 mid = (lo + hi) * 0.5f;
    const float lavaY = lo.y - 120;
    models::part(s, g, "LavaSea", MeshShape::Disc, {mid.x, lavaY, mid.z}, {1600, 1, 1600}, {lava});
    // The volcano beyond the finish, its glowing crater level with the roads.
    const Vec3 peak{mid.x + 120, lavaY, hi.z + 380};
    // The cone's foot is at the lava and its radius is 260 m. With the peak 380 m past hi.z, the
    // slope begins 120 m beyond the box.
    sd::GameObject& cone = models::part(s, g, "Volcano", MeshShape::Cone, peak + Vec3{0, 120, 0},
                                        {520, 240, 520}, {ash});
    models::part(s, cone, "Crater", MeshShape::Cylinder, {0, 118, 0}, {90, 6, 90}, {lava});
    // Black rock islands in the lava sea.
    for (int i = 0; i < 10; ++i) {
        const Vec3 p{mid.x + (spread(i, 12) - 0.5f) * 600, lavaY,
                     mid.z + (spread(i, 13) - 0.5f) * 600};
        const float h = 20 + 40 * spread(i, 14);
        models::part(s, g, "Rock", MeshShape::Cone, p + Vec3{0, h * 0.5f, 0},
                     {h * 1.4f, h, h * 1.4f}, {i % 3 ? ash : crust});
    }
}

void skyIslands(sd::Scene& s, sd::GameObject& g, Vec3 lo, Vec3 hi) {
    // A few islands close by the road, below its lowest point.
    auto under = models::mat("NearRock", Color(0.5f, 0.42f, 0.36f));
    auto grass = models::mat("NearGrass", Color(0.38f, 0.64f, 0.3f));
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        // Uses i itself, not i / 2, so the islands alternate sides in a zigzag: over 600 m they
        // come at 50, 150 and so on up to 550.
        const float z = lo.z + (hi.z - lo.z) * (static_cast<float>(i) + 0.5f) / 6.0f;
        const float x = (side > 0 ? hi.x : lo.x) + side * (40 + 40 * spread(i, 15));
        const float size = 16 + 14 * spread(i, 16);
        sd::GameObject& island = s.create("Island", g);
        island.transform().setLocalPosition({x, lo.y - 25 - 20 * spread(i, 17), z});
        models::part(s, island, "Rock", MeshShape::Cone, {0, -size * 0.45f, 0},
                     {size, size * 0.9f, size}, {under}, Quat::euler(180, 0, 0));
        models::part(s, island, "Grass", MeshShape::Cylinder, {0, 0.5f, 0},
                     {size * 1.02f, 1.0f, size * 1.02f}, {grass});
        models::tree(s, &island, {0, 1.0f, 0}, size * 0.4f,
                     i % 2 ? models::TreeKind::Pine : models::TreeKind::Round);
    }
}

}  // namespace

// Expects lo to be no greater than hi on x and z, in the level's own coordinates, since props are
// placed locally under the new object. Swapped x values would move the roadside props inwards.
void dressStuntTheme(sd::Scene& s, sd::GameObject& level, StuntThemeKind kind, Vec3 lo, Vec3 hi) {
    // Created before the switch, so a kind without a case leaves an empty object, and a second
    // call adds another setting beside the first.
    sd::GameObject& g = s.create("Setting", level);
    switch (kind) {
        case StuntThemeKind::SkyIslands:
            skyIslands(s, g, lo, hi);
            break;
        case StuntThemeKind::Canyon:
            canyon(s, g, lo, hi);
            break;
        case StuntThemeKind::FrozenLake:
            frozenLake(s, g, lo, hi);
            break;
        case StuntThemeKind::NightRooftops:
            rooftops(s, g, lo, hi);
            break;
        case StuntThemeKind::Volcano:
            volcano(s, g, lo, hi);
            break;
    }
}

}  // namespace content
