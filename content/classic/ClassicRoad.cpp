/*
 * Lays a road by moving a cursor, with a heading and a width, through a list of steps. A step
 * either lays road or changes what later stretches look like or carry, so the order of steps
 * matters. Every stretch of road, curves and the finish included, goes through slab, which places
 * the box, rails and pillar, has dress put waiting coins and hurdles on it, and only then moves
 * the cursor and records a waypoint. The finish belongs after all other steps, as it ends with the
 * run-off.
 */
#include "content/classic/ClassicRoad.h"

#include <algorithm>
#include <cmath>

#include "content/looks/Surfaces.h"
#include "content/models/Models.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

namespace content::classic {

using sd::Color;
using sd::GameObject;
using sd::Quat;
using sd::Vec3;

namespace {

constexpr float kMaxSlab = 40.0f;  // longer slabs are split: the wheels' rays like moderate boxes
constexpr float kPillarSpacing = 32.0f;

// A flat unit vector: yaw 0 gives +z and 90 gives +x. Slopes add their rise separately, so step
// lengths are measured along the ground.
Vec3 forwardOf(float yawDeg) {
    const float a = yawDeg * sd::kDeg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}
Vec3 rightOf(float yawDeg) {
    const float a = yawDeg * sd::kDeg2Rad;
    return {std::cos(a), 0, -std::sin(a)};
}

// A glow with alpha 0, the default, leaves the emission colour unset. The material's name matters,
// as surfaceByName receives it with the material.
sd::MaterialPtr paint(const char* name, Color c, Color glow = Color(0, 0, 0, 0)) {
    auto m = std::make_shared<sd::Material>(name, c);
    if (glow.a > 0) m->setColor("_EmissionColor", glow);
    return looks::surfaceByName(m);
}

void show(GameObject& g, sd::MeshShape shape, Vec3 size, const sd::MaterialPtr& m) {
    auto& r = g.addComponent<sd::Renderer>();
    r.shape = shape;
    r.size = size;
    r.setSharedMaterial(m);
}

sd::BoxCollider& collide(GameObject& g, Vec3 size, bool trigger = false) {
    auto& c = g.addComponent<sd::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

}  // namespace

RoadLook::RoadLook()
    : road(paint("ClassicRoad", {0.24f, 0.24f, 0.27f})),
      pillar(paint("ClassicPillar", {0.62f, 0.55f, 0.48f})),
      crate(paint("ClassicCrate", {0.72f, 0.47f, 0.22f})),
      barrel(paint("ClassicBarrel", {0.85f, 0.25f, 0.12f})),
      finish(paint("ClassicFinish", {0.95f, 0.95f, 0.95f})),
      chequer(paint("ClassicChequer", {0.08f, 0.08f, 0.1f})) {}

// Keeps references only, so the scene, the parent and the look must outlive the builder.
RoadBuilder::RoadBuilder(sd::Scene& scene, GameObject& parent, const RoadLook& look)
    : scene_(scene), parent_(parent), look_(look) {}

GameObject& RoadBuilder::make(const std::string& name, Vec3 pos, Quat rot, GameObject* parent) {
    GameObject& g = scene_.create(name, parent ? parent : &parent_);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalRotation(rot);
    return g;
}

// Both corners start at the origin, where the road starts too, so the start always counts. Only
// the middle of the road at stretch ends is added, not its width.
void RoadBuilder::grow(Vec3 p) {
    lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
    hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
}

void RoadBuilder::add(const Step& s) {
    switch (s.kind) {
        case 'S':
            // S(100) becomes slabs of 40, 40 and 20; the 0.01 stops a rounding remainder from
            // making a sliver. Waiting coins and hurdles all go on the first of these slabs.
            for (float left = s.a; left > 0.01f; left -= kMaxSlab) slab(std::min(left, kMaxSlab), 0);
            break;
        case 'U': slab(s.a, s.b); break;
        case 'D': slab(s.a, -s.b); break;
        case 'G':
            // Only the cursor moves: no slab, no waypoint, and waiting coins stay for the landing
            // stretch.
            cursor_ += forwardOf(yaw_) * s.a + Vec3{0, -s.b, 0};
            sinceGroundPillar_ = 0;
            grow(cursor_);
            break;
        case 'L': curve(s.a, s.b, -1); break;
        case 'R': curve(s.a, s.b, 1); break;
        case 'W': width_ = std::max(5.0f, s.a); break;
        // Sets the count and does not add to it, so of two such steps in a row the later one wins.
        case 'C': pendingCoins_ = static_cast<int>(s.a); break;
        case 'H': pendingHurdles_ = static_cast<int>(s.a); break;
        case 'K': checkpoint(); break;
        case 'N': rails_ = s.a != 0; break;
        default: break;
    }
}

// A slab whose top runs from the cursor along the heading by LEN, rising by RISE, with its
// guard rails, centre line and pillars.
void RoadBuilder::slab(float len, float rise, float widen) {
    const Vec3 dir = forwardOf(yaw_) * len + Vec3{0, rise, 0};
    const float len3 = dir.length();
    // The pitch is negated because a positive turn about x dips the nose. U(30, 4) gives about
    // -7.6 degrees and a slab 30.3 long.
    const Quat rot = Quat::euler(-std::atan2(rise, len) * sd::kRad2Deg, yaw_, 0);
    const Vec3 up = rot * Vec3::up();
    // The cursor runs along the top surface, so the centre lies half the thickness of 1 below it,
    // measured square to the slope.
    const Vec3 centre = cursor_ + dir * 0.5f - up * 0.5f;
    const float w = width_ + widen;
    GameObject& g = make("Road " + std::to_string(++pieces_), centre, rot);
    // The extra 0.6 makes each slab reach 0.3 past both ends, closing the seams between
    // neighbours.
    const Vec3 size{w, 1.0f, len3 + 0.6f};
    collide(g, size);
    show(g, sd::MeshShape::Box, size, look_.road);
    models::roadMarkings(scene_, g, w, len3 + 0.6f, 1.0f, pieces_ % 2 == 0);
    if (rails_) {
        for (float side : {-1.0f, 1.0f}) {
            // The crash barrier's looks over a plain box that stops the car.
            GameObject& rail = make(side < 0 ? "RailLeft" : "RailRight", {side * (w * 0.5f - 0.12f), 0.5f, 0}, Quat{}, &g);
            collide(rail, {0.3f, 1.0f, len3 + 0.6f}).center = {0, 0.5f, 0};
            models::barrier(scene_, &rail, {}, 0, len3 + 0.6f);
        }
    }
    // Pillars down to the plain, spaced along the road.
    sinceGroundPillar_ += len;
    // Tested once per slab, so a slab gets at most one pillar, at its middle. The first slab
    // always gets one.
    if (sinceGroundPillar_ >= kPillarSpacing || pieces_ == 1) {
        sinceGroundPillar_ = 0;
        const Vec3 foot = cursor_ + dir * 0.5f;
        GameObject& p = make("Pillar", foot + Vec3{0, -kPlainDepth * 0.5f - 1, 0}, Quat::euler(0, yaw_, 0));
        show(p, sd::MeshShape::Cylinder, {2.2f, kPlainDepth, 2.2f}, look_.pillar);
    }
    // Must run before the cursor moves, as dress measures from the start of the stretch.
    dress(len, rise);
    cursor_ += dir;
    grow(cursor_);
    waypoints_.push_back(cursor_ + Vec3{0, 1.0f, 0});
}

// Coins and hurdles asked for by the steps before this stretch.
void RoadBuilder::dress(float len, float rise) {
    const Vec3 fwd = forwardOf(yaw_);
    const Vec3 right = rightOf(yaw_);
    auto along = [&](float t, float side, float lift) {
        return cursor_ + fwd * (len * t) + Vec3{0, rise * t + lift, 0} + right * side;
    };
    for (int i = 0; i < pendingCoins_; ++i) {
        // Spreads the coins evenly and keeps them off the ends: three sit at 0.25, 0.5 and 0.75 of
        // the stretch.
        const float t = (static_cast<float>(i) + 1) / (static_cast<float>(pendingCoins_) + 1);
        // A gentle weave across the lane, so collecting them all takes some steering.
        const float side = std::sin(static_cast<float>(i) * 0.9f) * width_ * 0.22f;
        GameObject& c = models::coin(scene_, &parent_, along(t, side, 1.3f), 1.3f);
        c.transform().setLocalRotation(Quat::euler(0, yaw_, 0));
        c.tag = "Coin";
        collide(c, {1.8f, 1.8f, 1.8f}, true);
        ++coins_;
    }
    // Offsets as shares of the road width, repeating after five hurdles; on a road 12 wide, -0.28
    // is 3.36 to the left.
    static constexpr float kLanes[] = {0.0f, -0.28f, 0.28f, -0.12f, 0.14f};
    for (int i = 0; i < pendingHurdles_; ++i) {
        const float t = (static_cast<float>(i) + 0.7f) / (static_cast<float>(pendingHurdles_) + 0.4f);
        const bool crate = i % 2 == 0;
        const Vec3 size = crate ? Vec3{1.2f, 1.2f, 1.2f} : Vec3{0.9f, 1.2f, 0.9f};
        GameObject& h = make(crate ? "Crate" : "Barrel", along(t, kLanes[i % 5] * width_, size.y * 0.5f + 0.02f),
                             Quat::euler(0, yaw_ + static_cast<float>(i) * 17.0f, 0));
        h.tag = "hurdle";
        collide(h, size);
        h.addComponent<sd::Rigidbody>().setMass(crate ? 25.0f : 18.0f);
        show(h, crate ? sd::MeshShape::Box : sd::MeshShape::Cylinder, size, crate ? look_.crate : look_.barrel);
        ++hurdles_;
    }
    pendingCoins_ = pendingHurdles_ = 0;
}

// Lays chords of at most 10 degrees, at least three. R(90, 60) gives nine of 10 degrees on a
// radius of 38.2, each 6.66 long. Turning half a step before and after each slab keeps its ends on
// the arc, and the extra width helps cover the wedges at the outer edge. The angle must be above
// zero, as the radius divides by it.
void RoadBuilder::curve(float deg, float len, float sign) {
    const int n = std::max(3, static_cast<int>(std::ceil(deg / 10.0f)));
    const float step = deg / static_cast<float>(n) * sign;
    const float radius = len / (deg * sd::kDeg2Rad);
    const float chord = 2.0f * radius * std::sin(std::abs(step) * 0.5f * sd::kDeg2Rad);
    for (int i = 0; i < n; ++i) {
        yaw_ += step * 0.5f;
        slab(chord, 0, 1.0f);
        yaw_ += step * 0.5f;
    }
}

void RoadBuilder::volume(const std::string& name, const std::string& tag, float depth) {
    GameObject& v = make(name, cursor_ + Vec3{0, 2.5f, 0}, Quat::euler(0, yaw_, 0));
    v.tag = tag;
    collide(v, {width_, 5.0f, depth}, true);
}

void RoadBuilder::checkpoint() {
    GameObject& cp = models::savePoint(scene_, &parent_, cursor_, yaw_, width_);
    cp.name = "Checkpoint";
    // A child of the gate, so its position is relative to the gate; half its height of 5 puts its
    // foot on the road.
    GameObject& sheet = make("Sheet", {0, 2.5f, 0}, Quat{}, &cp);
    sheet.tag = "checkpoint";
    collide(sheet, {width_, 5.0f, 1.0f}, true);
}

// The car meets the volumes in the order laid: the finish camera, the level-complete gate 15
// further on, and the stop 30 after that. Coins or hurdles still waiting land on the first slab.
void RoadBuilder::finish() {
    slab(15, 0);
    volume("FinishCamera", "finishRotate", 2.0f);
    slab(15, 0);
    GameObject& f = models::finishArch(scene_, &parent_, cursor_, yaw_, width_ + 1.0f);
    f.name = "Finish";
    // A chequered band across the road.
    for (int i = 0; i < 8; ++i) {
        GameObject& sq = make("Chequer", {(static_cast<float>(i) - 3.5f) * width_ / 8, 0.03f, 0}, Quat{}, &f);
        show(sq, sd::MeshShape::Box, {width_ / 8, 0.04f, 1.2f}, i % 2 ? look_.finish : look_.chequer);
    }
    volume("LevelComplete", "LevelComplete", 2.0f);
    const bool rails = rails_;
    rails_ = true;  // the run-off keeps the car on the road while it rolls out
    slab(30, 0);
    volume("Stop", "carStop", 2.0f);
    slab(20, 0);
    rails_ = rails;
}

}  // namespace content::classic
