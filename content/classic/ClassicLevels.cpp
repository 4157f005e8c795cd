/*
 * Holds the step lists of the classic levels and turns one list into a level. RoadBuilder takes
 * the steps in order, and only afterwards are its counts, bounds and waypoints read, to fill the
 * result, size the fail volume and lay out the route. Everything hangs under one root object, so
 * switching that root on or off takes the whole level with it. failVolume also serves the endless
 * scene, which passes its own position and size.
 */
#include "content/classic/ClassicLevels.h"

#include <string>

#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"
#include "track/FailVolume.h"

namespace content::classic {

namespace {

// Harder as they go: the road narrows (12 to 8 m), the guard rails go, jumps get longer and come
// in pairs, curves tighten, hurdles multiply. Every level has coins to pick up along the way and
// a checkpoint or two.
const std::vector<std::vector<Step>> kLevels = {
    // 1-4: learning the road, rails all the way.
    {S(50), C(5), S(60), H(1), S(40), R(30, 60), S(20), C(5), S(60), L(30, 60), S(40)},
    {S(40), C(5), S(60), K(), H(2), S(50), L(45, 70), S(20), C(6), S(60), R(45, 70), S(40)},
    {S(40), C(4), S(40), U(40, 4), C(4), S(40), D(40, 4), K(), H(3), S(60), R(60, 80), S(20), C(5), S(50)},
    {W(11), S(40), C(5), S(50), R(60, 70), S(20), H(2), S(40), K(), L(90, 100), S(20), C(6), S(50), U(20, 2),
     G(6, 1), S(50)},
    // 5-8: first jumps, rails come and go.
    {W(11), S(50), C(4), S(30), U(20, 2), G(7, 1), S(50), K(), H(3), S(40), R(45, 50), L(45, 50), S(20), C(6),
     S(60), D(40, 6), S(40)},
    {W(11), Rails(false), S(40), C(5), S(50), Rails(true), R(90, 90), S(20), K(), H(4), S(50), U(20, 2), G(8, 1),
     C(5), S(50), L(60, 70), S(40)},
    {W(10), S(50), U(20, 2), G(8, 1), S(40), C(6), S(50), K(), H(3), S(40), U(22, 3), G(9, 2), S(50), R(90, 90),
     S(40)},
    {W(10), Rails(false), S(40), C(6), S(50), L(45, 50), R(45, 50), S(20), K(), H(4), S(50), U(20, 2), G(8, 1),
     S(40), D(30, 5), C(5), S(50)},
    // 9-12: no rails, jumps in a row.
    {W(10), S(40), H(3), S(50), K(), U(22, 3), G(9, 2), S(40), R(60, 60), S(20), C(6), S(50), Rails(false),
     U(20, 2), G(8, 1), H(3), S(50), L(60, 60), S(40)},
    {W(10), Rails(false), S(50), C(6), S(40), U(22, 3), G(10, 2), S(50), K(), H(4), S(40), R(90, 80), S(40),
     U(20, 2), G(9, 2), C(5), S(60)},
    {W(9.5f), Rails(false), S(50), H(4), S(50), K(), L(90, 80), S(20), C(6), S(40), U(24, 3), G(10, 2), S(50),
     R(45, 50), L(45, 50), S(40)},
    {W(9.5f), Rails(false), S(40), C(6), S(50), D(40, 6), S(30), U(24, 3), G(10, 3), S(50), K(), H(5), S(50),
     R(90, 80), S(30), U(20, 2), G(9, 2), S(50)},
    // 13-16: narrow, long, curves after landings.
    {W(9), Rails(false), S(50), C(6), S(40), U(22, 3), G(10, 2), S(40), R(60, 60), S(30), K(), H(5), S(50),
     U(24, 3), G(11, 3), S(50), L(90, 80), S(20), C(6), S(50)},
    {W(9), Rails(false), S(40), H(4), S(50), K(), L(60, 60), R(60, 60), S(30), C(6), S(40), U(22, 3), G(10, 2),
     S(50), D(40, 8), S(40), K(), U(24, 3), G(11, 3), S(60)},
    {W(9), Rails(false), S(50), C(6), S(40), U(24, 3), G(11, 3), S(50), K(), R(120, 110), S(30), H(5), S(50),
     U(22, 3), G(10, 2), S(40), L(45, 50), S(20), C(6), S(50)},
    {W(8.5f), Rails(false), S(60), H(5), S(50), K(), U(22, 3), G(10, 2), S(40), U(22, 3), G(10, 2), S(50),
     L(90, 80), S(30), C(6), S(40), K(), U(24, 3), G(11, 3), S(60)},
    // 17-19: the hardest.
    {W(8.5f), Rails(false), S(50), C(6), S(40), D(40, 8), S(40), K(), U(24, 3), G(11, 3), S(50), R(90, 80),
     L(90, 80), S(30), H(6), S(50), U(26, 3), G(12, 3), S(50), C(6), S(40)},
    {W(8), Rails(false), S(40), H(5), S(50), K(), U(22, 3), G(10, 2), S(40), U(22, 3), G(10, 2), S(40), K(),
     U(24, 3), G(11, 3), S(50), R(60, 60), S(30), C(8), S(50), L(120, 110), S(40)},
    {W(8), Rails(false), S(60), C(6), S(40), U(24, 3), G(11, 3), S(40), K(), R(120, 110), L(120, 110), S(30),
     H(6), S(50), U(26, 3), G(12, 3), S(40), K(), D(40, 6), S(30), U(24, 3), G(11, 3), S(50), H(4), S(40), C(8),
     S(50)},
};

}  // namespace

// A view of the constant table, with nothing copied. buildClassicGamePlay loops over its size, so
// a new row becomes a new level and its place in the table sets the level's number.
std::span<const std::vector<Step>> classicLevelPlans() { return kLevels; }

sd::GameObject& failVolume(sd::Scene& scene, sd::GameObject* parent, sd::Vec3 pos, sd::Vec3 size) {
    sd::GameObject& pit = scene.create("GameFail", parent);
    pit.tag = "GameFail";
    pit.transform().setLocalPosition(pos);
    auto& box = pit.addComponent<sd::BoxCollider>();
    box.size = size;
    // As a trigger the box lets the car fall through and reports the overlap; a solid one would
    // catch the car like a floor.
    box.isTrigger = true;
    pit.addComponent<FailVolume>();
    return pit;
}

// INDEX counts from 0 and the object's name from 1, so index 0 makes "Level 1". The pointers in
// the result refer to objects created in the scene and do not own them.
BuiltLevel buildClassicLevel(sd::Scene& scene, int index, std::span<const Step> plan, const RoadLook& look) {
    BuiltLevel built;
    sd::GameObject& root = scene.create("Level " + std::to_string(index + 1));
    root.setActive(false);  // the level controller shows the one it plays
    built.root = &root;
    sd::GameObject& start = scene.create("StartPoint", root);
    // Local to the level root: a little above the road's origin and 5 along it, the same offset
    // the endless start piece uses.
    start.transform().setLocalPosition({0, 0.8f, 5});
    built.start = &start;

    sd::GameObject& track = scene.create("Track", root);
    RoadBuilder road(scene, track, look);
    road.add(plan);
    road.finish();
    built.coins = road.coinCount();
    built.hurdles = road.hurdleCount();

    // One failure volume under the whole level, wide enough for a car that flies off a curve.
    const sd::Vec3 lo = road.low(), hi = road.high();
    const sd::Vec3 mid = (lo + hi) * 0.5f;
    // The extra 160 leaves 80 to spare on each side: a road from x -6 to 94 gets a box 260 wide
    // centred on 44, reaching from -86 to 174. The depth is measured from the lowest point of the
    // road and not from its start, so a level that descends pushes the volume down with it.
    failVolume(scene, &root, {mid.x, lo.y - kFailDepth, mid.z}, {hi.x - lo.x + 160, 6, hi.z - lo.z + 160});

    sd::GameObject& route = scene.create("Route", root);
    auto& wr = route.addComponent<sd::WaypointRoute>();
    // The road runs from a start to a separate end, so the last waypoint is not joined back to the
    // first.
    wr.loop = false;
    wr.declared = true;
    const auto& points = road.waypoints();
    for (size_t i = 0; i < points.size(); ++i) {
        sd::GameObject& wp = scene.create("WP " + std::to_string(i), route);
        // Neither Track nor Route is moved away from the root, so the builder's coordinates serve
        // unchanged as local positions here and for the fail volume.
        wp.transform().setLocalPosition(points[i]);
    }
    return built;
}

}  // namespace content::classic
