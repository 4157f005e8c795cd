#include "content/drift/DriftTracks.h"
#include "content/looks/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "content/Names.h"
#include "content/models/Models.h"
#include "drift/DriftHandling.h"
#include "drift/carcollide.h"
#include "drift/checkpoint.h"
#include "drift/driftmap.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "play/levelcomplete1.h"

namespace content {

namespace {

// ---- Designs --------------------------------------------------------------------------------

enum class Quay { East, West, North, South };  // the side of the pier open to the sea

struct Parked {
    float at;    // share of the lap
    float side;  // +1 right of the driving direction, -1 left
    Color paint;
};

struct Design {
    const char* name;
    // Corners of the course, clockwise seen from above; the first is the finish line, in the
    // middle of the start straight (its neighbours are in line with it).
    std::vector<Vec2> corners;
    float halfWidth;
    Quay quay;
    Color ground, asphalt, wallA, wallB;
    std::vector<Parked> parked;
};

const std::vector<Design>& designs() {
    static const std::vector<Design> all = {
        // A, "Harbour Loop": wide and forgiving; a long start straight into a sweeping
        // right-hander, an S along the quay, a long hairpin home.
        {"DriftTrack A",
         {{0, 0}, {0, 60}, {0, 120}, {40, 170}, {110, 180}, {165, 145}, {175, 80}, {140, 30},
          {150, -30}, {195, -80}, {185, -140}, {120, -175}, {50, -165}, {0, -120}, {0, -60}},
         10.0f,
         Quay::East,
         {0.36f, 0.38f, 0.37f},
         {0.16f, 0.16f, 0.18f},
         {0.92f, 0.92f, 0.9f},
         {0.85f, 0.12f, 0.1f},
         {{0.33f, 1, {0.2f, 0.45f, 0.8f}}, {0.8f, 1, {0.9f, 0.75f, 0.1f}}}},
        // B, "Container Docks": quicker changes of direction between the container stacks,
        // a double apex and a tight V.
        {"DriftTrack B",
         {{0, 0}, {0, 50}, {0, 100}, {30, 135}, {80, 125}, {105, 85}, {145, 70}, {185, 100},
          {225, 90}, {235, 40}, {205, 0}, {215, -50}, {185, -95}, {125, -105}, {90, -65},
          {50, -95}, {15, -122}, {-6, -98}, {0, -45}},
         9.0f,
         Quay::South,
         {0.3f, 0.42f, 0.24f},
         {0.19f, 0.18f, 0.17f},
         {0.95f, 0.8f, 0.15f},
         {0.15f, 0.15f, 0.15f},
         {{0.2f, -1, {0.8f, 0.2f, 0.2f}}, {0.55f, 1, {0.25f, 0.6f, 0.3f}}, {0.9f, -1, {0.9f, 0.9f, 0.9f}}}},
        // C, "Canal Run": narrow and technical, the water close on the north side.
        {"DriftTrack C",
         {{0, 0}, {0, 40}, {0, 80}, {20, 115}, {60, 115}, {75, 70}, {105, 50}, {140, 70},
          {150, 110}, {190, 125}, {225, 90}, {215, 40}, {175, 20}, {185, -20}, {225, -45},
          {225, -95}, {180, -115}, {130, -90}, {95, -115}, {55, -125}, {20, -105}, {0, -60},
          {0, -30}},
         8.0f,
         Quay::North,
         {0.42f, 0.38f, 0.32f},
         {0.14f, 0.15f, 0.17f},
         {0.2f, 0.45f, 0.9f},
         {0.95f, 0.95f, 0.95f},
         {{0.15f, 1, {0.6f, 0.1f, 0.6f}}, {0.47f, -1, {0.9f, 0.5f, 0.1f}}, {0.7f, 1, {0.2f, 0.2f, 0.25f}}}},
    };
    return all;
}

// ---- Geometry -------------------------------------------------------------------------------

Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 mul(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float len(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Vec2 unit(Vec2 a) {
    float l = len(a);
    return l > 1e-6f ? mul(a, 1 / l) : Vec2{0, 1};
}
// Right of the direction D on the ground (x right, z forward).
Vec2 rightOf(Vec2 d) { return {d.y, -d.x}; }
float yawOf(Vec2 d) { return std::atan2(d.x, d.y) * sd::kRad2Deg; }
Vec3 ground(Vec2 p, float y) { return {p.x, y, p.y}; }

// Chaikin corner cutting of a closed polygon: rounded corners a car can slide through.
std::vector<Vec2> smooth(const std::vector<Vec2>& pts, int passes) {
    std::vector<Vec2> cur = pts;
    for (int k = 0; k < passes; ++k) {
        std::vector<Vec2> next;
        for (size_t i = 0; i < cur.size(); ++i) {
            Vec2 a = cur[i], b = cur[(i + 1) % cur.size()];
            next.push_back(add(mul(a, 0.75f), mul(b, 0.25f)));
            next.push_back(add(mul(a, 0.25f), mul(b, 0.75f)));
        }
        cur = std::move(next);
    }
    return cur;
}

// The smoothed centre line, starting exactly on the finish line (the first corner, which lies
// on a straight and so on the smoothed line too).
std::vector<Vec2> centreLine(const Design& d) {
    std::vector<Vec2> pts = smooth(d.corners, 3);
    const Vec2 finish = d.corners.front();
    size_t best = 0;
    float bestDist = 1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
        float dist = len(sub(pts[i], finish));
        if (dist < bestDist) bestDist = dist, best = i;
    }
    // Insert the finish point between its neighbours and start the loop there.
    const Vec2 next = pts[(best + 1) % pts.size()];
    size_t insertAt = len(sub(next, finish)) < len(sub(pts[best], next)) ? best + 1 : best;
    pts.insert(pts.begin() + static_cast<long>(insertAt), finish);
    std::rotate(pts.begin(), pts.begin() + static_cast<long>(insertAt), pts.end());
    // Drop points too close to their neighbour (the inserted one may sit on another).
    std::vector<Vec2> out{pts.front()};
    for (size_t i = 1; i < pts.size(); ++i)
        if (len(sub(pts[i], out.back())) > 0.5f) out.push_back(pts[i]);
    return out;
}

// The line offset by DIST to the right (negative: left), mitred at each vertex.
std::vector<Vec2> offsetLine(const std::vector<Vec2>& c, float dist) {
    std::vector<Vec2> out;
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 dIn = unit(sub(c[i], c[(i + n - 1) % n]));
        Vec2 dOut = unit(sub(c[(i + 1) % n], c[i]));
        Vec2 nIn = rightOf(dIn), nOut = rightOf(dOut);
        Vec2 m = unit(add(nIn, nOut));
        float cosHalf = std::max(0.3f, m.x * nIn.x + m.y * nIn.y);
        out.push_back(add(c[i], mul(m, dist / cosHalf)));
    }
    return out;
}

// A position along the loop by arc length S (wrapping), with the direction there.
struct Station {
    Vec2 at, dir;
};
Station stationAt(const std::vector<Vec2>& c, float s) {
    float total = 0;
    for (size_t i = 0; i < c.size(); ++i) total += len(sub(c[(i + 1) % c.size()], c[i]));
    s = std::fmod(std::fmod(s, total) + total, total);
    for (size_t i = 0; i < c.size(); ++i) {
        Vec2 a = c[i], b = c[(i + 1) % c.size()];
        float l = len(sub(b, a));
        if (s <= l || i + 1 == c.size()) {
            Vec2 d = unit(sub(b, a));
            return {add(a, mul(d, std::min(s, l))), d};
        }
        s -= l;
    }
    return {c.front(), {0, 1}};
}

float loopLength(const std::vector<Vec2>& c) {
    float total = 0;
    for (size_t i = 0; i < c.size(); ++i) total += len(sub(c[(i + 1) % c.size()], c[i]));
    return total;
}

// The outsides of the tightest corners, where a slide runs wide: marks, by index of the
// centre line, the pieces of the left or right wall that get tyre walls.
void tyreCorners(const std::vector<Vec2>& c, std::vector<bool>& left, std::vector<bool>& right) {
    const size_t n = c.size();
    left.assign(n, false);
    right.assign(n, false);
    // The heading's change over about 25 m either side of each point (positive: turning right).
    std::vector<float> turn(n);
    for (size_t i = 0; i < n; ++i) {
        size_t a = i, z = i;
        for (float back = 0; back < 25; a = (a + n - 1) % n) back += len(sub(c[a], c[(a + n - 1) % n]));
        for (float ahead = 0; ahead < 25; z = (z + 1) % n) ahead += len(sub(c[(z + 1) % n], c[z]));
        Vec2 dIn = unit(sub(c[i], c[a])), dOut = unit(sub(c[z], c[i]));
        turn[i] = std::atan2(dIn.y * dOut.x - dIn.x * dOut.y, dIn.x * dOut.x + dIn.y * dOut.y);
    }
    // The three sharpest, each at least 60 m from the others, take 30 m of wall each.
    std::vector<size_t> picked;
    auto farFromPicked = [&](size_t i) {
        for (size_t k : picked)
            if (len(sub(c[i], c[k])) < 60) return false;
        return true;
    };
    for (int corner = 0; corner < 3; ++corner) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(turn[i]) > 0.35f && farFromPicked(i) && (best == n || std::fabs(turn[i]) > std::fabs(turn[best])))
                best = i;
        if (best == n) break;
        picked.push_back(best);
        std::vector<bool>& outside = turn[best] > 0 ? left : right;
        for (size_t i = 0; i < n; ++i)
            if (len(sub(c[i], c[best])) < 15) outside[i] = true;
    }
}

// ---- Building -------------------------------------------------------------------------------

struct Builder {
    sd::Scene& s;
    GameObject& root;
    std::vector<std::shared_ptr<sd::Material>> mats;

    std::shared_ptr<sd::Material> mat(const std::string& name, Color c) {
        for (auto& m : mats)
            if (m->name == name) return m;
        mats.push_back(std::make_shared<sd::Material>(name, c));
        return looks::surfaceByName(mats.back());
    }

    GameObject& place(GameObject& parent, const std::string& name, Vec3 pos, float yaw = 0) {
        GameObject& g = s.create(name, parent);
        g.transform().setLocalPosition(pos);
        g.transform().setLocalRotation(Quat::euler(0, yaw, 0));
        return g;
    }

    sd::Renderer& look(GameObject& g, sd::MeshShape shape, Vec3 size, std::shared_ptr<sd::Material> m,
                       bool shadows = true) {
        auto& r = g.addComponent<sd::Renderer>();
        r.shape = shape;
        r.size = size;
        r.castShadows = shadows;
        r.setSharedMaterial(std::move(m));
        return r;
    }

    GameObject& block(GameObject& parent, const std::string& name, Vec3 pos, float yaw, Vec3 size,
                      std::shared_ptr<sd::Material> m) {
        GameObject& g = place(parent, name, pos, yaw);
        look(g, sd::MeshShape::Box, size, std::move(m));
        g.addComponent<sd::BoxCollider>().size = size;
        return g;
    }
};

// The ground of the pier in tiles of at most 100 m (the wheels' rays find those reliably),
// over [lo, hi] on x and z; its top is at y = 0.
void buildPier(Builder& b, GameObject& parent, Vec2 lo, Vec2 hi, Color colour) {
    auto m = b.mat("Pier", colour);
    const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / 100.0f));
    const int nz = static_cast<int>(std::ceil((hi.y - lo.y) / 100.0f));
    const float tx = (hi.x - lo.x) / static_cast<float>(nx), tz = (hi.y - lo.y) / static_cast<float>(nz);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            Vec3 pos{lo.x + tx * (static_cast<float>(i) + 0.5f), -1.0f, lo.y + tz * (static_cast<float>(k) + 0.5f)};
            b.block(parent, "Pier " + std::to_string(i * nz + k + 1), pos, 0, {tx, 2, tz}, m);
        }
}

// Walls along a side line; stretches within OPEN of the quay edge get bollards instead, so a
// slide that runs wide there ends in the sea. Pieces marked in TYRES (by index) are walls of
// tyre stacks: the same solid, another look.
void buildWalls(Builder& b, GameObject& parent, const std::vector<Vec2>& line, const std::string& side,
                const Design& d, bool (*nearQuay)(Vec2, const Design&, float), float quayEdge,
                const std::vector<bool>& tyres) {
    auto wallA = b.mat("Barrier", d.wallA), wallB = b.mat("Barrier stripe", d.wallB);
    auto bollard = b.mat("Bollard", {0.95f, 0.75f, 0.1f});
    const size_t n = line.size();
    int bollards = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = line[i], c = line[(i + 1) % n];
        Vec2 dir = sub(c, a);
        float l = len(dir);
        if (l < 0.05f) continue;
        Vec2 mid = mul(add(a, c), 0.5f);
        if (nearQuay(a, d, quayEdge) && nearQuay(c, d, quayEdge)) {
            // A bollard every 9 m or so along this piece.
            Vec2 u = unit(dir);
            for (float t = 0; t < l; t += 9.0f) {
                Vec2 p = add(a, mul(u, t));
                GameObject& post = b.place(parent, "Bollard " + std::to_string(++bollards), ground(p, 0.5f));
                b.look(post, sd::MeshShape::Cylinder, {0.6f, 1.0f, 0.6f}, bollard);
                post.addComponent<sd::BoxCollider>().size = {0.6f, 1.0f, 0.6f};
            }
            continue;
        }
        const std::string name = side + " " + std::to_string(i + 1);
        if (tyres[i]) {
            GameObject& piece = b.place(parent, name, ground(mid, 0.6f), yawOf(dir));
            piece.addComponent<sd::BoxCollider>().size = {0.8f, 1.2f, l + 0.4f};
            content::models::tyreWall(b.s, &piece, {0, -0.6f, 0}, 0, l + 0.4f, 1.2f, d.wallA);
            continue;
        }
        b.block(parent, name, ground(mid, 0.6f), yawOf(dir), {0.8f, 1.2f, l + 0.4f}, i % 2 ? wallA : wallB);
    }
}

struct Extent {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void add(Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
};

// How far P is from the quay edge, inwards.
float quayDistance(Vec2 p, const Design& d, float edge) {
    switch (d.quay) {
        case Quay::East: return edge - p.x;
        case Quay::West: return p.x - edge;
        case Quay::North: return edge - p.y;
        case Quay::South: return p.y - edge;
    }
    return 1e9f;
}
bool nearQuay(Vec2 p, const Design& d, float edge) { return quayDistance(p, d, edge) < 9.0f; }

// A solid of SIZE standing on the ground at P, turned YAW; the model goes on the returned
// object, whose origin is the solid's centre.
GameObject& solidAt(Builder& b, GameObject& parent, const std::string& name, Vec2 p, float yaw, Vec3 size) {
    GameObject& g = b.place(parent, name, ground(p, size.y * 0.5f), yaw);
    g.addComponent<sd::BoxCollider>().size = size;
    return g;
}

// The grandstand by the start straight and each track's own surroundings, clear of the road
// (CLEAR tells a point MARGIN off it and off the quay edge). NEXT gives the track's random
// numbers, so every build of a track looks the same.
template <class Clear, class Next>
void dressTrack(Builder& b, GameObject& parent, int index, float hw, Quay quay, Vec2 lo, Vec2 hi,
                const Clear& clear, Next& next) {
    namespace models = content::models;
    // West of the start straight, facing it (every course starts northwards along x = 0 with
    // its loop to the east).
    const int rows = 5;
    const float standLength = 36, standDepth = 1.1f * rows + 1, standHigh = 0.7f * rows + 3.4f;
    const float standX = -(hw + 6);  // its front
    GameObject& stand = solidAt(b, parent, "Grandstand", {standX - standDepth * 0.5f, 24}, 90,
                                {standLength, standHigh, standDepth});
    models::grandstand(b.s, &stand, {0, -standHigh * 0.5f, standDepth * 0.5f}, 0, standLength, rows);

    auto spot = [&](float margin) -> std::optional<Vec2> {
        for (int tries = 0; tries < 200; ++tries) {
            Vec2 p{lo.x + (hi.x - lo.x) * next(), lo.y + (hi.y - lo.y) * next()};
            const bool byStand = p.x > standX - standDepth - margin && p.x < standX + margin &&
                                 p.y > 24 - standLength * 0.5f - margin && p.y < 24 + standLength * 0.5f + margin;
            if (clear(p, margin) && !byStand) return p;
        }
        return std::nullopt;
    };
    auto trees = [&](int count, models::TreeKind kind) {
        for (int i = 0; i < count; ++i)
            if (auto p = spot(6)) {
                const float h = 6 + 3 * next();
                GameObject& t = solidAt(b, parent, "Tree", *p, 0, {0.6f, h * 0.5f, 0.6f});
                models::tree(b.s, &t, {0, -h * 0.25f, 0}, h, kind);
            }
    };
    if (index == 0) {
        // The harbour: brick and timber warehouses with gable roofs.
        const Color walls[] = {{0.62f, 0.34f, 0.26f}, {0.55f, 0.58f, 0.6f}, {0.7f, 0.62f, 0.48f}};
        for (int i = 0; i < 5; ++i)
            if (auto p = spot(22)) {
                models::BuildingStyle st;
                st.width = 26, st.depth = 16, st.floors = 2, st.floorHeight = 4.2f;
                st.roof = models::RoofKind::Gable;
                st.wall = walls[i % 3];
                st.roofColor = {0.3f, 0.33f, 0.38f};
                const float yaw = next() < 0.5f ? 0.0f : 90.0f;
                GameObject& w = solidAt(b, parent, "Warehouse", *p, yaw, {st.width, 8.4f, st.depth});
                models::building(b.s, &w, {0, -4.2f, 0}, 0, st);
            }
        trees(6, models::TreeKind::Round);
    } else if (index == 1) {
        // The docks: gantry cranes with their booms out over the sea.
        const float boomYaw = quay == Quay::South ? 90.0f : quay == Quay::North ? -90.0f : quay == Quay::West ? 180.0f : 0.0f;
        const Color paints[] = {{0.95f, 0.7f, 0.1f}, {0.85f, 0.2f, 0.15f}, {0.2f, 0.45f, 0.75f}};
        for (int i = 0; i < 3; ++i)
            if (auto p = spot(14)) models::crane(b.s, &parent, ground(*p, 0), boomYaw, 20 + 4 * next(), paints[i]);
    } else {
        // The canal: a row of town houses in bright paint and trees.
        const Color walls[] = {{0.9f, 0.78f, 0.55f}, {0.75f, 0.45f, 0.4f}, {0.6f, 0.72f, 0.8f}, {0.92f, 0.9f, 0.82f}};
        for (int i = 0; i < 9; ++i)
            if (auto p = spot(12)) {
                models::BuildingStyle st;
                st.width = 11, st.depth = 10, st.floors = 3 + i % 2, st.floorHeight = 3.0f;
                st.roof = models::RoofKind::Gable;
                st.wall = walls[i % 4];
                st.roofColor = {0.55f, 0.25f, 0.18f};
                const float h = st.floorHeight * static_cast<float>(st.floors);
                GameObject& house = solidAt(b, parent, "House", *p, 90.0f * static_cast<float>(i % 4), {st.width, h, st.depth});
                models::building(b.s, &house, {0, -h * 0.5f, 0}, 0, st);
            }
        trees(14, models::TreeKind::Round);
        trees(6, models::TreeKind::Pine);
    }
}

}  // namespace

const std::vector<DriftTrackPath>& driftTrackPaths() {
    static const std::vector<DriftTrackPath> paths = [] {
        std::vector<DriftTrackPath> out;
        for (const Design& d : designs()) out.push_back({d.name, centreLine(d), d.halfWidth});
        return out;
    }();
    return paths;
}

GameObject& buildDriftTrack(sd::Scene& s, int index) {
    const Design& d = designs()[static_cast<size_t>(index)];
    const std::vector<Vec2>& c = driftTrackPaths()[static_cast<size_t>(index)].centre;
    const float hw = d.halfWidth;
    const float lap = loopLength(c);

    GameObject& root = s.createTemplate(d.name);
    Builder b{s, root, {}};

    // Child 0: the start point, just past the finish line.
    Station start = stationAt(c, 14);
    b.place(root, "StartPoint", ground(start.at, 1.0f), yawOf(start.dir));

    root.addComponent<checkpoint>();
    root.addComponent<DriftHandling>();

    // The pier: the walls' extent with room round it, and only a strip of quay on the sea side.
    const std::vector<Vec2> left = offsetLine(c, -(hw + 0.4f)), right = offsetLine(c, hw + 0.4f);
    Extent e;
    for (const auto* line : {&left, &right})
        for (Vec2 p : *line) e.add(p);
    const float roomy = 30, quayStrip = 2.5f;
    Vec2 lo{e.lo.x - roomy, e.lo.y - roomy}, hi{e.hi.x + roomy, e.hi.y + roomy};
    float quayEdge = 0;
    switch (d.quay) {
        case Quay::East: hi.x = e.hi.x + quayStrip, quayEdge = hi.x; break;
        case Quay::West: lo.x = e.lo.x - quayStrip, quayEdge = lo.x; break;
        case Quay::North: hi.y = e.hi.y + quayStrip, quayEdge = hi.y; break;
        case Quay::South: lo.y = e.lo.y - quayStrip, quayEdge = lo.y; break;
    }
    GameObject& pier = b.place(root, "Pier", {});
    buildPier(b, pier, lo, hi, d.ground);

    // The road surface and its kerbs: painted on the pier (the pier carries the car).
    GameObject& road = b.place(root, "Road", {});
    auto asphalt = b.mat("Asphalt", d.asphalt);
    // Kerbs in the track's own two colours.
    auto kerbRed = b.mat("Kerb A", d.wallB), kerbWhite = b.mat("Kerb B", d.wallA);
    for (size_t i = 0; i < c.size(); ++i) {
        Vec2 a = c[i], z = c[(i + 1) % c.size()];
        Vec2 dir = sub(z, a);
        float l = len(dir);
        Vec2 mid = mul(add(a, z), 0.5f);
        GameObject& piece = b.place(road, "Asphalt " + std::to_string(i + 1), ground(mid, 0.01f), yawOf(dir));
        b.look(piece, sd::MeshShape::Plane, {2 * hw, 0, l + 2.5f}, asphalt, false);
        for (float side : {-1.0f, 1.0f}) {
            Vec2 off = mul(rightOf(unit(dir)), side * (hw - 0.6f));
            GameObject& kerb = b.place(road, "Kerb " + std::to_string(i + 1) + (side < 0 ? "L" : "R"),
                                       ground(add(mid, off), 0.02f), yawOf(dir));
            b.look(kerb, sd::MeshShape::Plane, {1.2f, 0, l + 0.3f}, i % 2 ? kerbRed : kerbWhite, false);
        }
    }

    // Barriers on both sides.
    GameObject& walls = b.place(root, "Barriers", {});
    std::vector<bool> tyresLeft, tyresRight;
    tyreCorners(c, tyresLeft, tyresRight);
    buildWalls(b, walls, left, "Barrier L", d, nearQuay, quayEdge, tyresLeft);
    buildWalls(b, walls, right, "Barrier R", d, nearQuay, quayEdge, tyresRight);

    // The 19 gates, evenly along the lap, then the finish line where the lap began.
    GameObject& gates = b.place(root, "Gates", {});
    auto gateLine = b.mat("Gate line", {1.0f, 0.85f, 0.2f, 0.55f});
    for (int g = 0; g < checkpoint::kGates; ++g) {
        Station st = stationAt(c, lap * static_cast<float>(g + 1) / static_cast<float>(checkpoint::kGates + 1));
        GameObject& gate = b.place(gates, checkpoint::gateName(g), ground(st.at, 2.0f), yawOf(st.dir));
        auto& volume = gate.addComponent<sd::BoxCollider>();
        volume.size = {2 * hw + 1, 4, 2};
        volume.isTrigger = true;
        gate.addComponent<driftmap>();
        GameObject& line = b.place(gate, "Line", {0, -1.97f, 0});
        b.look(line, sd::MeshShape::Plane, {2 * hw, 0, 0.6f}, gateLine, false);
    }
    GameObject& finish = b.place(root, "FinishLine", ground(c.front(), 2.0f), yawOf(unit(sub(c[1], c[0]))));
    auto& finishVolume = finish.addComponent<sd::BoxCollider>();
    finishVolume.size = {2 * hw + 1, 4, 2};
    finishVolume.isTrigger = true;
    finish.addComponent<levelcomplete1>();
    auto black = b.mat("Chequer black", {0.05f, 0.05f, 0.05f}), white = b.mat("Chequer white", {0.97f, 0.97f, 0.97f});
    const int squares = static_cast<int>(2 * hw / 1.25f);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i) {
            float x = -hw + 1.25f * (static_cast<float>(i) + 0.5f);
            GameObject& sq = b.place(finish, "Chequer", {x, -1.98f, row ? 0.625f : -0.625f});
            b.look(sq, sd::MeshShape::Plane, {1.25f, 0, 1.25f}, (i + row) % 2 ? black : white, false);
        }
    auto gantry = b.mat("Gantry", {0.2f, 0.22f, 0.25f});
    for (float side : {-1.0f, 1.0f}) {
        GameObject& post = b.place(finish, "Post", {side * (hw + 1.6f), 2.0f, 0});
        b.look(post, sd::MeshShape::Box, {0.6f, 8, 0.6f}, gantry);
        post.addComponent<sd::BoxCollider>().size = {0.6f, 8, 0.6f};
    }
    GameObject& beam = b.place(finish, "Banner", {0, 5.4f, 0});
    b.look(beam, sd::MeshShape::Box, {2 * hw + 3.8f, 1.4f, 0.4f}, b.mat("Banner", {0.85f, 0.1f, 0.1f}));

    // Parked cars along the course: touching one voids the chain.
    for (size_t i = 0; i < d.parked.size(); ++i) {
        const Parked& p = d.parked[i];
        Station st = stationAt(c, lap * p.at);
        Vec2 at = add(st.at, mul(rightOf(st.dir), p.side * (hw - 1.8f)));
        GameObject& car = b.place(root, "Parked car " + std::to_string(i + 1), ground(at, 0.65f), yawOf(st.dir) + 4);
        content::models::CarStyle style;
        style.cabinLength = i % 2 ? 0.44f : 0.52f;
        content::models::carBody(s, car, style, b.mat("Parked " + std::to_string(i + 1), p.paint));
        content::models::wheels(s, car, {});
        car.addComponent<sd::BoxCollider>().size = {1.8f, 1.3f, 4.3f};
        car.addComponent<carcollide>();
    }
    GameObject& smokes = b.place(root, "WheelSmokes", {});
    for (const char* name : {"Smoke L", "Smoke R"}) b.place(smokes, name, {}).setActive(false);

    // Scenery on the pier, clear of the road: stacks of containers and lamp posts.
    GameObject& scenery = b.place(root, "Scenery", {});
    const Color boxes[] = {{0.75f, 0.2f, 0.15f}, {0.15f, 0.4f, 0.7f}, {0.2f, 0.55f, 0.3f}, {0.85f, 0.6f, 0.15f}};
    uint32_t seed = 12345u + static_cast<uint32_t>(index) * 977u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto clearOfRoad = [&](Vec2 p, float margin) {
        for (size_t i = 0; i < c.size(); ++i) {
            Vec2 a = c[i], z = c[(i + 1) % c.size()];
            Vec2 ab = sub(z, a);
            float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / std::max(1e-4f, ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
            if (len(sub(p, add(a, mul(ab, t)))) < hw + margin) return false;
        }
        return quayDistance(p, d, quayEdge) > margin;
    };
    // Each track its own surroundings: warehouses by the harbour, cranes and more containers
    // on the docks, houses and trees along the canal.
    const int containers = index == 1 ? 28 : index == 0 ? 16 : 8;
    dressTrack(b, scenery, index, hw, d.quay, lo, hi, clearOfRoad, next);
    int placed = 0;
    for (int tries = 0; tries < 400 && placed < containers; ++tries) {
        Vec2 p{lo.x + (hi.x - lo.x) * next(), lo.y + (hi.y - lo.y) * next()};
        if (!clearOfRoad(p, 12)) continue;
        const int stack = 1 + static_cast<int>(next() * 3);
        const float yaw = next() < 0.5f ? 0.0f : 90.0f;
        for (int k = 0; k < stack; ++k)
            b.block(scenery, "Container " + std::to_string(placed + 1), ground(p, 1.3f + 2.6f * static_cast<float>(k)), yaw,
                    {2.5f, 2.6f, 6.1f}, b.mat("Container " + std::to_string((placed + k) % 4), boxes[(placed + k) % 4]));
        ++placed;
    }
    for (int k = 0; k < 12; ++k) {
        Station st = stationAt(c, lap * (static_cast<float>(k) + 0.5f) / 12.0f);
        Vec2 p = add(st.at, mul(rightOf(st.dir), (k % 2 ? 1.0f : -1.0f) * (hw + 3.5f)));
        if (!clearOfRoad(p, 2.5f)) continue;
        GameObject& post = b.place(scenery, "Lamp post " + std::to_string(k + 1), ground(p, 4.0f));
        post.addComponent<sd::BoxCollider>().size = {0.35f, 8, 0.35f};
        // The arm reaches out over the road.
        content::models::streetLight(s, &post, {0, -4, 0}, yawOf(mul(rightOf(st.dir), k % 2 ? -1.0f : 1.0f)), 8);
    }

    // The sea all round: a run that ends in it takes the failure path.
    GameObject& sea = b.place(root, "Sea", {0, -1.6f, 0});
    Vec2 mid = mul(add(lo, hi), 0.5f);
    sea.transform().setLocalPosition(ground(mid, -1.6f));
    b.look(sea, sd::MeshShape::Plane, {1600, 0, 1600}, models::water("Sea", {0.04f, 0.2f, 0.33f}), false);
    GameObject& water = b.place(root, "Water", ground(mid, -5.0f));
    water.tag = "Water";
    water.layer = 4;
    auto& waterVolume = water.addComponent<sd::BoxCollider>();
    waterVolume.size = {1600, 4, 1600};
    waterVolume.isTrigger = true;

    // The playtest route: the whole lap from the start point, through the finish.
    GameObject& routeObj = b.place(root, "Route", {});
    auto& route = routeObj.addComponent<sd::WaypointRoute>();
    route.loop = false;
    route.declared = true;
    int wp = 0;
    for (float sAt = 30; sAt < lap + 25; sAt += 12)
        b.place(routeObj, "Point " + std::to_string(++wp), ground(stationAt(c, sAt).at, 0.5f));
    return root;
}

}  // namespace content
