#include "content/tk/StuntLevels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "content/looks/Surfaces.h"
#include "content/models/Models.h"
#include "content/tk/StuntScenery.h"
#include "content/tk/StuntTheme.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Camera.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "track/RingGate.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Quat;
using sd::Vec3;

// ---- Recipes -----------------------------------------------------------------------------------

namespace {

bool readNumber(std::string_view& s, float& out) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    if (ec != std::errc() || ptr == begin) return false;
    s.remove_prefix(static_cast<size_t>(ptr - begin));
    return true;
}

// How many numbers each segment word takes.
int arity(char kind) {
    switch (kind) {
        case 'S': case 'W': case 'C': case 'E': case 'B': case 'F': case 'M': case 'O': case 'K': case 'V': case 'H': case 'J':
        case 'Z': return 1;
        case 'U': case 'D': case 'A': case 'G': case 'L': case 'R': case 'T': return 2;
        case 'P': case 'X': case 'N': case 'Y': case 'I': return 0;
        default: return -1;
    }
}

}  // namespace

int segmentArity(char kind) { return arity(kind); }

Recipe parseRecipe(std::string_view text) {
    Recipe r;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view word = text.substr(i, j - i);
        i = j;
        Segment seg;
        seg.kind = word.front();
        std::string_view rest = word.substr(1);
        int n = arity(seg.kind);
        bool ok = n >= 0;
        if (ok && n >= 1) ok = readNumber(rest, seg.a);
        if (ok && n == 2) ok = !rest.empty() && rest.front() == '/' && (rest.remove_prefix(1), readNumber(rest, seg.b));
        if (ok) ok = rest.empty();
        if (ok && n >= 1 && (seg.a < 0 || seg.b < 0)) ok = false;
        if (ok) r.segments.push_back(seg);
        else r.errors.push_back(std::string(word));
    }
    return r;
}

// ---- Generator ---------------------------------------------------------------------------------


namespace {

// How far out from the road the failure volume reaches.
constexpr float kPitReach = 250.0f;
// Road slabs are cut into pieces no longer than this: the wheels' rays find moderate boxes
// more reliably than long thin ones.
constexpr float kMaxPiece = 40.0f;
// The narrowest lane the obstacles and failure blocks leave free in the middle of the road.
constexpr float kFreeLane = 5.0f;

Vec3 forwardOf(float yawDeg) {
    float a = yawDeg * sd::kDeg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}
Vec3 rightOf(float yawDeg) {
    float a = yawDeg * sd::kDeg2Rad;
    return {std::cos(a), 0, -std::sin(a)};
}

struct Palette {
    sd::MaterialPtr road = looks::surfaceByName(std::make_shared<sd::Material>("Road", Color(0.2f, 0.21f, 0.24f)));
    sd::MaterialPtr rampDeck = std::make_shared<sd::Material>("Ramp", Color(0.95f, 0.66f, 0.12f));
    sd::MaterialPtr kerb = looks::surfaceByName(std::make_shared<sd::Material>("Kerb", Color(0.9f, 0.2f, 0.15f)));
    sd::MaterialPtr danger = std::make_shared<sd::Material>("Danger", Color(0.95f, 0.35f, 0.05f));
    sd::MaterialPtr mover = std::make_shared<sd::Material>("Mover", Color(0.85f, 0.1f, 0.35f));
    sd::MaterialPtr bottle = std::make_shared<sd::Material>("Bottle", Color(0.3f, 0.75f, 0.35f));
    sd::MaterialPtr barrier = std::make_shared<sd::Material>("Barrier", Color(0.92f, 0.92f, 0.95f));
    sd::MaterialPtr flag = std::make_shared<sd::Material>("Flag", Color(0.1f, 0.4f, 1.0f));
    sd::MaterialPtr zone = std::make_shared<sd::Material>("DownForce", Color(0.4f, 0.3f, 1.0f, 0.25f));
    sd::MaterialPtr pipe = std::make_shared<sd::Material>("Pipe", Color(0.58f, 0.62f, 0.68f));
    sd::MaterialPtr ring = std::make_shared<sd::Material>("Ring", Color(1.0f, 0.8f, 0.1f));
    Palette() {
        mover->setColor("_EmissionColor", Color(0.3f, 0.0f, 0.1f));
        ring->setColor("_EmissionColor", Color(0.6f, 0.4f, 0.0f));
    }
};

class Builder {
public:
    Builder(sd::Scene& scene, GameObject& root, const LevelHooks& hooks) : scene_(scene), root_(root), hooks_(hooks) {}

    void run(const Recipe& r, bool endless, int index) {
        start_ = cursor_;
        for (const Segment& s : r.segments) apply(s);
        // The endless track has no end: its start stretch ends where the first piece of the
        // track laid at run time joins ("End").
        if (endless) end();
        else finish();
        finalize(index);
    }

    // A piece of the endless track: its road from the origin, heading +z, its route points
    // under "Route" and where the next piece joins as "End".
    void runChunk(const Recipe& r, float width) {
        cursor_ = {};
        width_ = width;
        lo_ = hi_ = cursor_;
        for (const Segment& s : r.segments) apply(s);
        end();
        writeRoute(make("Route", root_, {}, Quat{}));
    }

    void setPieces(GameObject& g) { pieces_ = &g; }
    Vec3 low() const { return lo_; }
    Vec3 high() const { return hi_; }

private:
    struct Pending {
        int coins = 0, edgeCoins = 0, bottles = 0, movers = 0, sweepers = 0;
        bool blocks = false, boost = false, ring = false;
        float downForce = 0;
    };
    struct Waypoint {
        Vec3 at;
        float speed;
        bool boost;
    };

    GameObject& make(const std::string& name, GameObject& parent, Vec3 pos, Quat rot) {
        GameObject& g = scene_.create(name, parent);
        g.transform().setLocalPosition(pos);
        g.transform().setLocalRotation(rot);
        return g;
    }

    void look(GameObject& g, sd::MeshShape shape, Vec3 size, const sd::MaterialPtr& m) {
        auto& r = g.addComponent<sd::Renderer>();
        r.shape = shape;
        r.size = size;
        r.setSharedMaterial(m);
    }

    sd::BoxCollider& box(GameObject& g, Vec3 size, bool trigger) {
        auto& c = g.addComponent<sd::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }

    void waypoint() { waypoints_.push_back({cursor_ + Vec3{0, 1.0f, 0}, speed_, pending_.boost}); }

    // One road piece whose top runs from the cursor along the heading by LEN, rising by RISE,
    // tilted by ROLL degrees about its length (a banked turn).
    void piece(float len, float rise, float widen, float roll, bool ramp) {
        Vec3 dir = forwardOf(yaw_) * len + Vec3{0, rise, 0};
        float len3 = dir.length();
        float pitch = -std::atan2(rise, len) * sd::kRad2Deg;
        Quat rot = Quat::euler(pitch, yaw_, 0) * Quat::euler(0, 0, roll);
        Vec3 up = rot * Vec3::up();
        Vec3 center = cursor_ + dir * 0.5f - up * 0.5f;
        Vec3 size{width_ + widen, 1.0f, len3 + 0.6f};
        GameObject& g = make((ramp ? "Ramp " : "Road ") + std::to_string(++roadCount_), *pieces_, center, rot);
        box(g, size, false);
        const bool joined = last_.piece && distance(last_.end, cursor_) < 1e-3f;
        look(g, sd::MeshShape::Box, size, ramp ? palette_.rampDeck : palette_.road);
        if (ramp) {
            // A ramp: a yellow deck with a red lip at the top; kerbs like the road's.
            models::part(scene_, g, "Lip", sd::MeshShape::Bevel, {0, 0.56f, size.z * 0.5f - 0.6f}, {size.x, 0.12f, 0.5f},
                         {palette_.kerb});
            models::roadMarkings(scene_, g, size.x, size.z, size.y, true, false, true, true);
        } else {
            // Lane lines on straight pieces; a banked curve's pieces keep only their kerbs.
            // In a pipe the walls take the kerbs' place: the road runs on into them unbroken.
            models::roadMarkings(scene_, g, size.x, size.z, size.y, roadCount_ % 2 == 1, roll == 0 && widen == 0,
                                 !inPipe_, true);
        }
        solidKerbs(g);
        if (joined) smoothCrest(*last_.piece, g, pitch, roll == 0 && widen == 0 && last_.plain && last_.yaw == yaw_);
        last_ = {&g, cursor_ + dir, pitch, yaw_, roll == 0 && widen == 0};
        cursor_ += dir;
        track(cursor_);
    }

    // The kerbs of a road piece are solid: their slope glances a wheel back towards the road.
    static void solidKerbs(GameObject& piece) {
        for (const auto& child : piece.children())
            if (child->name == "Kerb L" || child->name == "Kerb R")
                child->addComponent<sd::BoxCollider>().size = child->getComponent<sd::Renderer>()->size;
    }

    // Pieces overlap a little so no gap opens between them. Where a slope tips over onto a
    // flatter piece (a crest) the overlaps would stand up as steps: there the looks of both
    // pieces end at the joint, and a slab under it fills the wedge between their ends. The
    // solids keep their overlap.
    void smoothCrest(GameObject& before, GameObject& after, float pitch, bool straight) {
        const float tilt = pitch - last_.pitch;  // how much further down the new piece points
        if (!straight || tilt < 0.5f) return;
        const float cut = 0.3f;
        trimLook(before, cut, true);
        trimLook(after, cut, false);
        const Quat mean = Quat::euler((pitch + last_.pitch) * 0.5f, yaw_, 0);
        const Vec3 up = mean * Vec3::up();
        GameObject& fill = make("Crest", *pieces_, cursor_ - up * 0.5f, mean);
        const sd::Renderer* road = before.getComponent<sd::Renderer>();
        look(fill, sd::MeshShape::Box, {road->size.x, 0.9f, 0.5f}, road->sharedMaterial());
    }

    // Shortens by CUT the looks of PIECE and of its parts that reach its end (END) or its start.
    static void trimLook(GameObject& piece, float cut, bool end) {
        // Measured on the solid, which keeps its length however often the looks are trimmed.
        const float limit = piece.getComponent<sd::BoxCollider>()->size.z * 0.5f - cut;
        auto trim = [&](sd::Renderer& r, float at) {
            const float reach = end ? at + r.center.z + r.size.z * 0.5f - limit : -limit - (at + r.center.z - r.size.z * 0.5f);
            if (reach <= 0) return;
            r.size.z -= reach;
            r.center.z += end ? -reach * 0.5f : reach * 0.5f;
        };
        trim(*piece.getComponent<sd::Renderer>(), 0);
        for (const auto& child : piece.children())
            if (sd::Renderer* r = child->getComponent<sd::Renderer>()) trim(*r, child->transform().localPosition().z);
    }

    // A straight or sloped segment: its extras, then its pieces, a waypoint at each joint.
    void segment(float len, float rise, bool ramp = false) {
        extras(len, rise);
        int n = std::max(1, static_cast<int>(std::ceil(len / kMaxPiece)));
        for (int i = 0; i < n; ++i) {
            piece(len / static_cast<float>(n), rise / static_cast<float>(n), 0, 0, ramp);
            waypoint();
        }
        pending_.boost = false;
    }

    // A half-pipe: curved walls along both edges of the next LEN metres of straight road,
    // where the road runs on into them with no kerbs. A car that runs wide rides up a wall
    // and the driver brings it back down; coins on the walls reward the ride.
    void pipe(float len) {
        const float radius = 5.0f;
        const int steps = 6;
        const float step = 90.0f / steps * sd::kDeg2Rad;
        const Vec3 fwd = forwardOf(yaw_), right = rightOf(yaw_);
        const Vec3 start = cursor_;
        // Edge coins ride up the walls, a third of the way round.
        const int wallCoins = std::exchange(pending_.edgeCoins, 0);
        inPipe_ = true;
        segment(len, 0);
        inPipe_ = false;
        for (int i = 0; i < wallCoins; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            const float phi = 30.0f * sd::kDeg2Rad;
            const float along = len * (static_cast<float>(i) + 1) / (static_cast<float>(wallCoins) + 1);
            coin(start + fwd * along + right * (side * (width_ * 0.5f + radius * std::sin(phi) - 0.8f)) +
                 Vec3::up() * (radius * (1 - std::cos(phi)) + 1.2f));
        }
        for (float side : {1.0f, -1.0f}) {
            const Vec3 centre = start + right * (side * width_ * 0.5f) + Vec3::up() * radius;
            auto edge = [&](int j) {
                const float phi = step * static_cast<float>(j);
                return centre + right * (side * radius * std::sin(phi)) - Vec3::up() * (radius * std::cos(phi));
            };
            for (int k = 0; k < steps; ++k) {
                const Vec3 a = edge(k), b = edge(k + 1);
                const Vec3 mid = (a + b) * 0.5f;
                const Vec3 inward = (centre - mid).normalized();
                const Vec3 size{distance(a, b) + 0.15f, 1.0f, len + 0.3f};
                GameObject& g = make("Pipe", *pieces_, mid + fwd * (len * 0.5f) - inward * 0.5f,
                                     Quat::lookRotation(fwd, inward));
                box(g, size, false);
                look(g, sd::MeshShape::Box, size, palette_.pipe);
            }
        }
    }

    // A ring to fly through over the gap ahead, at the top of the flight of a car that takes
    // the ramp at the route's speed; a gate across the landing fails a car that missed it.
    void ring(float len, float drop) {
        const Vec3 fwd = forwardOf(yaw_);
        const float v = speed_ / 3.6f;
        const float vx = v * std::cos(rampAngle_), vy = v * std::sin(rampAngle_);
        const float x = std::clamp(vx * vy / 9.81f, len * 0.3f, len * 0.7f);
        const float t = x / std::max(vx, 1.0f);
        const Vec3 middle = cursor_ + fwd * x + Vec3{0, vy * t - 4.9f * t * t + 0.9f, 0};
        GameObject& ringObj = make("Ring", *pieces_, middle, Quat::euler(0, yaw_, 0));
        const int parts = 16;
        for (int i = 0; i < parts; ++i) {
            const float a = static_cast<float>(i) / parts * 360.0f;
            const float ar = a * sd::kDeg2Rad;
            models::part(scene_, ringObj, "Rim", sd::MeshShape::Box,
                         {std::cos(ar) * kRingRadius, std::sin(ar) * kRingRadius, 0}, {0.5f, 1.45f, 0.5f}, {palette_.ring},
                         Quat::euler(0, 0, a));
        }
        const float opening = kRingRadius * 1.35f;
        GameObject& hole = make("RingOpening", ringObj, {}, Quat{});
        box(hole, {opening, opening, 1.0f}, true);
        auto& gateLogic = hole.addComponent<RingGate>();
        GameObject& gate = make("RingGate", *pieces_, cursor_ + fwd * (len + 3.0f) + Vec3{0, 7.0f - drop, 0},
                                Quat::euler(0, yaw_, 0));
        gate.tag = "GameOver";
        box(gate, {width_ + 4.0f, 16.0f, 1.0f}, true);
        gateLogic.gate = sd::Ref<GameObject>(&gate);
    }

    // Coins, bottles, blocks, obstacles and zones asked for by the words before this segment.
    void extras(float len, float rise) {
        Vec3 fwd = forwardOf(yaw_);
        Vec3 right = rightOf(yaw_);
        auto along = [&](float t, float side, float lift) {
            return cursor_ + fwd * (len * t) + Vec3{0, rise * t + lift, 0} + right * side;
        };
        auto spread = [](int i, int n) { return (static_cast<float>(i) + 1) / (static_cast<float>(n) + 1); };
        for (int i = 0; i < pending_.coins; ++i) coin(along(spread(i, pending_.coins), 0, 1.2f));
        // Coins for the bold: along the very edge of the road.
        for (int i = 0; i < pending_.edgeCoins; ++i) {
            float side = (i % 2 ? 1.0f : -1.0f) * (width_ * 0.5f - 0.9f);
            coin(along(spread(i, pending_.edgeCoins), side, 1.2f));
        }
        for (int i = 0; i < pending_.bottles; ++i) {
            float side = (i % 2 ? 1.0f : -1.0f) * (width_ * 0.5f - 0.8f);
            GameObject& b = make("Bottle", *pieces_, along(spread(i, pending_.bottles), side, 0.6f), Quat::euler(0, yaw_, 0));
            b.tag = "Bottle";
            box(b, {0.5f, 1.2f, 0.5f}, true);
            look(b, sd::MeshShape::Cylinder, {0.4f, 1.2f, 0.4f}, palette_.bottle);
        }
        // The edge space the blocks and obstacles may take: they always leave the middle lane.
        const float edgeRoom = std::max(0.6f, (width_ - kFreeLane) * 0.5f);
        if (pending_.blocks) {
            int n = std::max(1, static_cast<int>(len / 15));
            float w = std::min(1.5f, edgeRoom);
            for (int i = 0; i < n; ++i) {
                float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                for (float side : {-1.0f, 1.0f}) {
                    GameObject& x = make("Spikes", *pieces_, along(t, side * (width_ * 0.5f - w * 0.5f), 0.75f),
                                         Quat::euler(0, yaw_, 0));
                    x.tag = "GameOver";
                    box(x, {w, 1.5f, 3.0f}, false);
                    look(x, sd::MeshShape::Bevel, {w, 1.5f, 3.0f}, palette_.danger);
                }
            }
        }
        // Pushers slide in from alternate edges, from the edge as far as the middle lane.
        for (int i = 0; i < pending_.movers; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            float reach = edgeRoom;
            GameObject& m = make("Pusher", *pieces_, along(spread(i, pending_.movers), side * (width_ * 0.5f), 1.0f),
                                 Quat::euler(0, yaw_, 0));
            box(m, {reach, 2.0f, 2.0f}, false);
            look(m, sd::MeshShape::Box, {reach, 2.0f, 2.0f}, palette_.mover);
            if (hooks_.obstacle) hooks_.obstacle(m, {false, reach * 0.5f, 2.4f + 0.4f * static_cast<float>(i), 0.25f * static_cast<float>(i)});
        }
        // Sweepers: arms turning about a post at the road's edge, over the edge space.
        for (int i = 0; i < pending_.sweepers; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            float arm = edgeRoom * 2;
            GameObject& post = make("Sweeper", *pieces_, along(spread(i, pending_.sweepers), side * (width_ * 0.5f), 0.9f),
                                    Quat::euler(0, yaw_, 0));
            box(post, {arm, 1.2f, 0.8f}, false);
            look(post, sd::MeshShape::Box, {arm, 1.2f, 0.8f}, palette_.mover);
            if (hooks_.obstacle) hooks_.obstacle(post, {true, 0, 3.0f, 0.3f * static_cast<float>(i)});
        }
        if (pending_.downForce > 0) {
            float zl = std::min(pending_.downForce, len);
            Vec3 size{width_, 6.0f, zl};
            GameObject& z = make("downforce", *pieces_, along(zl * 0.5f / std::max(len, 1.0f), 0, 3.0f),
                                 Quat::euler(0, yaw_, 0));
            z.tag = "downforce";
            box(z, size, true);
            look(z, sd::MeshShape::Box, size, palette_.zone);
            if (hooks_.downForce) hooks_.downForce(z, 20.0f);
        }
        const bool boost = pending_.boost;
        pending_ = {};
        pending_.boost = boost;
    }

    void coin(Vec3 at) {
        GameObject& c = make("Coin", *pieces_, at, Quat::euler(0, yaw_, 0));
        c.tag = "coin";
        box(c, {1.6f, 1.6f, 1.6f}, true);
        models::coin(scene_, &c, {0, 0, 0});
        ++coinCount_;
    }

    // A gap LEN long whose far road lies DROP lower (negative: higher, a launch up).
    void gap(float len, float drop) {
        if (std::exchange(pending_.ring, false)) ring(len, drop);
        // Coins asked for before a gap hang over it on the flight of a car that takes the ramp
        // at the route's speed: the reward for committing to the jump.
        Vec3 fwd = forwardOf(yaw_);
        const float v = speed_ / 3.6f;
        const float vx = v * std::cos(rampAngle_), vy = v * std::sin(rampAngle_);
        for (int i = 0; i < pending_.coins; ++i) {
            float x = len * (static_cast<float>(i) + 1) / (static_cast<float>(pending_.coins) + 1);
            float t = x / std::max(vx, 1.0f);
            float y = std::max(vy * t - 4.9f * t * t, -drop) + 0.9f;
            coin(cursor_ + fwd * x + Vec3{0, y, 0});
        }
        pending_.coins = 0;
        cursor_ += fwd * len + Vec3{0, -drop, 0};
        track(cursor_);
    }

    void curve(float deg, float len, float sign) {
        int n = std::max(3, static_cast<int>(std::ceil(deg / 10.0f)));
        float step = deg / static_cast<float>(n) * sign;
        float radius = len / (deg * sd::kDeg2Rad);
        float chord = 2.0f * radius * std::sin(std::abs(step) * 0.5f * sd::kDeg2Rad);
        // Banked: the inside edge lower than the outside.
        float roll = bank_;
        if (roll != 0 && ((Quat::euler(0, 0, roll) * Vec3::right()).y > 0) == (sign > 0)) roll = -roll;
        // Coins follow the curve: each on the middle (or the edge) of its own piece.
        const int coins = std::exchange(pending_.coins, 0), edgeCoins = std::exchange(pending_.edgeCoins, 0);
        extras(len, 0);
        auto onPiece = [n](int count, int piece) {
            int placed = 0;
            for (int k = 0; k < count; ++k) placed += static_cast<int>((static_cast<float>(k) + 0.5f) / static_cast<float>(count) * static_cast<float>(n)) == piece;
            return placed;
        };
        for (int i = 0; i < n; ++i) {
            yaw_ += step * 0.5f;
            const Vec3 mid = cursor_ + forwardOf(yaw_) * (chord * 0.5f) + Vec3{0, 1.2f, 0};
            for (int k = onPiece(coins, i); k > 0; --k) coin(mid);
            for (int k = onPiece(edgeCoins, i); k > 0; --k)
                coin(mid + rightOf(yaw_) * ((i % 2 ? 1.0f : -1.0f) * (width_ * 0.5f - 0.9f)));
            // The bank eases in over the first pieces and out over the last, so the road has
            // no step where it meets a flat piece or a curve banked the other way.
            const float ease = std::min({1.0f, (static_cast<float>(i) + 1) / 3.0f, static_cast<float>(n - i) / 3.0f});
            piece(chord, 0, 1.0f, roll * ease, false);
            if (barrier_ > 0) sideBarriers(*last_.piece, barrierBothSides_ ? 0 : -sign);
            waypoint();
            yaw_ += step * 0.5f;
        }
        pending_.boost = false;
    }

    // Low barriers along the edges of a road piece, on its top (ONLY: just the left -1 or the
    // right 1 edge): they turn a car that runs wide back onto the road instead of letting it
    // drop off.
    void sideBarriers(GameObject& piece, float only) {
        const Vec3 size = piece.getComponent<sd::BoxCollider>()->size;
        const float thick = 0.4f;
        for (float side : {-1.0f, 1.0f}) {
            if (only != 0 && side != only) continue;
            GameObject& g = make("Barrier", piece, {side * (size.x * 0.5f - thick * 0.5f), size.y * 0.5f + barrier_ * 0.5f, 0},
                                 Quat{});
            const Vec3 box3{thick, barrier_, size.z};
            box(g, box3, false);
            look(g, sd::MeshShape::Box, box3, palette_.barrier);
        }
    }

    void savePoint() {
        Quat rot = Quat::euler(0, yaw_, 0);
        GameObject& s = make("SavePoint", *pieces_, cursor_ + Vec3{0, 2.0f, 0}, rot);
        s.tag = "SavePoint";
        box(s, {width_, 4.0f, 1.0f}, true);
        models::savePoint(scene_, &s, {0, -2.0f, 0}, 0, width_);
    }

    void apply(const Segment& s) {
        switch (s.kind) {
            case 'S': segment(s.a, 0); break;
            case 'U':
                segment(s.a, s.b, true);
                rampAngle_ = std::atan2(s.b, std::max(s.a, 1.0f));
                rampLip();
                break;
            case 'D': segment(s.a, -s.b); break;
            case 'A': segment(s.a, s.b); break;
            case 'Y': goal(); break;
            case 'G': gap(s.a, s.b); break;
            case 'T': gap(s.a, -s.b); break;
            case 'I': pending_.ring = true; break;
            case 'Z': pipe(s.a); break;
            case 'L': curve(s.a, s.b, -1); break;
            case 'R': curve(s.a, s.b, 1); break;
            case 'W': width_ = std::max(4.0f, s.a); break;
            case 'C': pending_.coins = static_cast<int>(s.a); break;
            case 'E': pending_.edgeCoins = static_cast<int>(s.a); break;
            case 'B': pending_.bottles = static_cast<int>(s.a); break;
            case 'X': pending_.blocks = true; break;
            case 'M': pending_.movers = static_cast<int>(s.a); break;
            case 'O': pending_.sweepers = static_cast<int>(s.a); break;
            case 'F': pending_.downForce = s.a; break;
            case 'K': bank_ = s.a; break;
            case 'H':
            case 'J':
                barrier_ = std::min(s.a, 2.0f);
                barrierBothSides_ = s.kind == 'H';
                break;
            case 'V': speed_ = std::max(10.0f, s.a); break;
            case 'N': pending_.boost = true; break;
            case 'P': savePoint(); break;
            default: break;
        }
    }

    void rampLip() {
        if (!haveRamp_ || cursor_.y > rampTop_.y) rampTop_ = cursor_;
        haveRamp_ = true;
    }

    void track(Vec3 p) {
        lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
        hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
    }

    void finish() {
        segment(20, 0);
        Quat rot = Quat::euler(0, yaw_, 0);
        GameObject& f = make("Finish", *pieces_, cursor_, rot);
        const char* names[] = {"FlagLeft", "FlagRight", "Fireworks"};
        for (int i = 0; i < 3; ++i) {
            float side = i == 0 ? -1.0f : i == 1 ? 1.0f : 0.0f;
            GameObject& c = make(names[i], f, {side * (width_ * 0.5f + 1), i == 2 ? 8.0f : 3.0f, 0}, Quat{});
            look(c, i == 2 ? sd::MeshShape::Sphere : sd::MeshShape::Box,
                 i == 2 ? Vec3{3, 3, 3} : Vec3{0.4f, 6, 0.4f}, palette_.flag);
            c.setActive(false);
        }
        GameObject& gate = make("Gate", f, {0, 0, 0}, Quat{});
        models::finishArch(scene_, &gate, {0, 0, 0}, 0, width_);
        GameObject& line = make("FinishLine", gate, {0, 2.5f, 0}, Quat{});
        line.tag = "Finish";
        box(line, {width_, 5.0f, 2.0f}, true);
        // Run-off after the line: the car keeps rolling through the slow-motion finish.
        speed_ = 40;
        segment(40, 0);
    }

    // The goal of the endless track: passing under its arch unlocks the endless car.
    void goal() {
        GameObject& g = make("InfiniteGoal", *pieces_, cursor_ + Vec3{0, 2.5f, 0}, Quat::euler(0, yaw_, 0));
        g.tag = "Infinite_Mode";
        box(g, {width_, 5.0f, 2.0f}, true);
        models::finishArch(scene_, &g, {0, -2.5f, 0}, 0, width_);
    }

    void end() {
        GameObject& e = make("End", root_, cursor_, Quat::euler(0, yaw_, 0));
        (void)e;
    }

    void writeRoute(GameObject& route) {
        for (size_t i = 0; i < waypoints_.size(); ++i) {
            const Waypoint& w = waypoints_[i];
            make(sd::cat("WP ", i, " v", static_cast<int>(w.speed), w.boost ? " nos" : ""), route, w.at, Quat{});
        }
    }

    void finalize(int index) {
        // Mission N / ramp: the highest ramp lip, for the ramp slow motion.
        GameObject& mission = make("Mission " + std::to_string(index), root_, {}, Quat{});
        make("ramp", mission, haveRamp_ ? rampTop_ : start_, Quat{});
        // One failure volume under the whole level. A car that leaves the road at full speed
        // travels about 200 m before it is this deep, so the volume reaches that far out; the
        // kill plane below catches anything that still gets past its edge.
        Vec3 mid = (lo_ + hi_) * 0.5f;
        const float margin = 2 * kPitReach;
        Vec3 size{hi_.x - lo_.x + margin, 6, hi_.z - lo_.z + margin};
        GameObject& pit = make("GameOver", root_, {mid.x, lo_.y - kPitDepth, mid.z}, Quat{});
        pit.tag = "GameOver";
        box(pit, size, true);
        GameObject& floor = make("KillPlane", root_, {mid.x, lo_.y - kKillPlaneDepth, mid.z}, Quat{});
        if (hooks_.killPlane) hooks_.killPlane(floor);
        // The route the playtests and the demo tour drive; each point's name carries the speed
        // to drive at from there and whether to hold the boost ("WP 3 v90 nos").
        GameObject& route = make("Route", root_, {}, Quat{});
        auto& wr = route.addComponent<sd::WaypointRoute>();
        wr.loop = false;
        wr.declared = true;
        writeRoute(route);
        if (coinCount_ == 0) sd::logWarning(sd::cat("stunt level ", index + 1, " has no coins"));
    }

    sd::Scene& scene_;
    GameObject& root_;
    const LevelHooks& hooks_;
    GameObject* pieces_ = nullptr;
    Palette palette_;
    Vec3 cursor_{0, kSkyHeight, 0};
    Vec3 start_;
    float yaw_ = 0;
    float width_ = 12;
    float bank_ = 0;
    float barrier_ = 0;  // height of the side barriers along curves (0: none)
    bool barrierBothSides_ = true;  // on both edges, or on the outside of the curve only
    bool inPipe_ = false;           // laying the road of a pipe (walls, no kerbs)
    float speed_ = 60;
    float rampAngle_ = 0;  // radians, of the last ramp
    int roadCount_ = 0;
    // The last road piece laid: where its top ends, its pitch and heading, and whether it is
    // plain (not banked or widened).
    struct LastPiece {
        GameObject* piece = nullptr;
        Vec3 end;
        float pitch = 0, yaw = 0;
        bool plain = false;
    } last_;
    int coinCount_ = 0;
    Pending pending_;
    bool haveRamp_ = false;
    Vec3 rampTop_;
    Vec3 lo_{0, kSkyHeight, 0}, hi_{0, kSkyHeight, 0};
    std::vector<Waypoint> waypoints_;
};

}  // namespace

GameObject& buildStuntLevel(sd::Scene& scene, int index, std::string_view text, bool endless,
                            const LevelHooks& hooks) {
    Recipe recipe = parseRecipe(text);
    for (auto& e : recipe.errors)
        sd::logWarning(sd::cat("stunt level ", index + 1, ": segment \"", e, "\" cannot be read and is skipped"));
    GameObject& root = scene.createTemplate("Level " + std::to_string(index + 1));

    // Child 0: the start point. Child 1 / child 0: the intro camera set, shown by the intro.
    GameObject& startPoint = scene.create("StartPoint", root);
    startPoint.transform().setLocalPosition({0, kSkyHeight + 0.6f, 4});
    GameObject& intro = scene.create("Intro", root);
    GameObject& cams = scene.create("IntroCameras", intro);
    cams.setActive(false);
    GameObject& cam = scene.create("IntroCamera", cams);
    cam.transform().setLocalPosition({18, kSkyHeight + 14, -22});
    cam.transform().lookAt({0, kSkyHeight, 30});
    cam.addComponent<sd::Camera>().fieldOfView = 55;

    GameObject& pieces = scene.create("Track", root);
    // An apron behind the start, so the chase camera looks over road rather than off its end.
    GameObject& apron = scene.create("StartApron", pieces);
    apron.transform().setLocalPosition({0, kSkyHeight - 0.5f, -12});
    const Vec3 apronSize{12, 1, 24};
    apron.addComponent<sd::BoxCollider>().size = apronSize;
    auto& apronLook = apron.addComponent<sd::Renderer>();
    apronLook.size = apronSize;
    apronLook.setSharedMaterial(looks::surfaceByName(std::make_shared<sd::Material>("Road", Color(0.2f, 0.21f, 0.24f))));
    models::roadMarkings(scene, apron, apronSize.x, apronSize.z, apronSize.y, false);
    Builder b(scene, root, hooks);
    b.setPieces(pieces);
    b.run(recipe, endless, index);
    if (endless && hooks.endless) hooks.endless(root);
    // Its setting: sky, light and fog, and the scenery round the road.
    if (const std::optional<StuntThemeKind> kind = stuntLevelTheme(index)) {
        root.addComponent<StuntTheme>().kind = static_cast<int>(*kind);
        dressStuntTheme(scene, root, *kind, b.low(), b.high());
    }
    return root;
}

GameObject& buildTrackChunk(sd::Scene& scene, const std::string& name, std::string_view text, float width,
                            const LevelHooks& hooks) {
    Recipe recipe = parseRecipe(text);
    for (auto& e : recipe.errors)
        sd::logWarning(sd::cat("track piece ", name, ": segment \"", e, "\" cannot be read and is skipped"));
    GameObject& root = scene.createTemplate(name);
    GameObject& pieces = scene.create("Track", root);
    Builder b(scene, root, hooks);
    b.setPieces(pieces);
    b.runChunk(recipe, width);
    return root;
}

}  // namespace content
