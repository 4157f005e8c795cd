/*
 * Turns a list of pieces into centre-line points and runs two checks on them. shapeOf carries
 * position, yaw and width from piece to piece, so a change to one can move all that follow.
 * firstOutOfBounds tests the points against the world's limits, while crossingPieces cuts the
 * chain into straight stretches, sorts them into ground cells and measures near pairs with
 * closest. Both checks answer with indices into the shape's pieces.
 */
#include "content/tracks/TrackGeometry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tracks {

using sd::Vec3;

namespace {

// Yaw 0 looks along +z and 90 along +x, so 'R' adds yaw and 'L' takes it away.
Vec3 forwardOf(float yawDeg) {
    const float a = yawDeg * sd::kDeg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

// Closest distance between the segments AB and CD on the ground plane, with the height of
// each at the closest points.
struct Closest {
    float distance;
    float heightGap;
};

// Solves for a crossing first and compares ends only when there is none. In x and z, A(0,0) to
// B(0,10) and C(-5,5) to D(5,5) give den -100 and s = u = 0.5: distance 0, with the height gap
// taken halfway along both.
Closest closest(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    auto pointToSegment = [](Vec3 p, Vec3 s0, Vec3 s1, float& t) {
        const float dx = s1.x - s0.x, dz = s1.z - s0.z;
        const float len2 = dx * dx + dz * dz;
        // A segment of almost no length counts as the point s0, which avoids dividing by zero.
        t = len2 > 1e-9f ? std::clamp(((p.x - s0.x) * dx + (p.z - s0.z) * dz) / len2, 0.0f, 1.0f)
                         : 0.0f;
        const float ex = s0.x + dx * t - p.x, ez = s0.z + dz * t - p.z;
        return std::sqrt(ex * ex + ez * ez);
    };
    auto lerp = [](Vec3 s0, Vec3 s1, float t) { return s0 + (s1 - s0) * t; };
    // Proper crossing first: the segments intersect on the plane.
    const float d1x = b.x - a.x, d1z = b.z - a.z, d2x = d.x - c.x, d2z = d.z - c.z;
    const float den = d1x * d2z - d1z * d2x;
    if (std::abs(den) > 1e-9f) {
        const float s = ((c.x - a.x) * d2z - (c.z - a.z) * d2x) / den;
        const float u = ((c.x - a.x) * d1z - (c.z - a.z) * d1x) / den;
        if (s >= 0 && s <= 1 && u >= 0 && u <= 1)
            return {0, std::abs(lerp(a, b, s).y - lerp(c, d, u).y)};
    }
    // Segments that do not cross, parallel ones included, are nearest at an end of one of them, so
    // testing the four ends finds the distance.
    Closest best{1e30f, 0};
    float t = 0;
    auto consider = [&](float dist, Vec3 p, Vec3 q) {
        if (dist < best.distance) best = {dist, std::abs(p.y - q.y)};
    };
    consider(pointToSegment(a, c, d, t), a, lerp(c, d, t));
    consider(pointToSegment(b, c, d, t), b, lerp(c, d, t));
    consider(pointToSegment(c, a, b, t), c, lerp(a, b, t));
    consider(pointToSegment(d, a, b, t), d, lerp(a, b, t));
    return best;
}

// Road closer than this in height passes as a crossing (a car and its roof fit in less).
constexpr float kClearance = 5.0f;
constexpr float kCell = 40.0f;

}  // namespace

TrackShape shapeOf(std::span<const content::Segment> pieces) {
    TrackShape shape;
    Vec3 at{0, content::kSkyHeight, 0};
    float yaw = 0, width = 12;
    shape.lo = shape.hi = at;
    shape.pieces.reserve(pieces.size());
    auto grow = [&](Vec3 p) {
        shape.lo = {std::min(shape.lo.x, p.x), std::min(shape.lo.y, p.y),
                    std::min(shape.lo.z, p.z)};
        shape.hi = {std::max(shape.hi.x, p.x), std::max(shape.hi.y, p.y),
                    std::max(shape.hi.z, p.z)};
    };
    for (const content::Segment& s : pieces) {
        PieceShape p;
        // Repeats the end of the piece before, so the chain has no breaks and a piece that goes
        // nowhere still has one point.
        p.points.push_back(at);
        p.yawStart = yaw;
        auto go = [&](float len, float rise) {
            at += forwardOf(yaw) * len + Vec3{0, rise, 0};
            p.points.push_back(at);
        };
        switch (s.kind) {
            case 'S':
            case 'Z':  // a half-pipe is straight road between its walls
                go(s.a, 0), p.road = true;
                break;
            case 'U':
            case 'A':
                go(s.a, s.b), p.road = true;
                break;
            case 'D':
                go(s.a, -s.b), p.road = true;
                break;
            case 'G':
                // road stays false here and for 'T': the position moves on, but crossingPieces
                // gets no stretch from it.
                go(s.a, -s.b);
                break;
            case 'T':  // a launch: a gap onto a higher road
                go(s.a, s.b);
                break;
            case 'L':
            case 'R': {
                // As the generator lays a curve: chords of at most 10 degrees each.
                const float sign = s.kind == 'L' ? -1.0f : 1.0f;
                // s.a is the angle in degrees and s.b the length of the arc. With 90 and 157.08, n
                // is 9, step 10, the radius 100 and each chord 200 * sin(5 degrees), about 17.43.
                const int n = std::max(3, static_cast<int>(std::ceil(s.a / 10.0f)));
                const float step = s.a / static_cast<float>(n) * sign;
                const float radius = s.b / std::max(s.a * sd::kDeg2Rad, 1e-4f);
                const float chord = 2.0f * radius * std::sin(std::abs(step) * 0.5f * sd::kDeg2Rad);
                for (int i = 0; i < n; ++i) {
                    // Turning half a step before the chord and half after it keeps the chord's
                    // ends on the circle.
                    yaw += step * 0.5f;
                    go(chord, 0);
                    yaw += step * 0.5f;
                }
                p.road = true;
                break;
            }
            case 'W':
                // Holds for the pieces after this one until another 'W'.
                width = std::max(4.0f, s.a);
                break;
            default:
                break;
        }
        p.width = width;
        p.yawEnd = yaw;
        grow(at);
        shape.pieces.push_back(std::move(p));
    }
    return shape;
}

// Gaps are tested as well as road. A point shared by two pieces is reported for the earlier one.
// The finite test is needed because comparisons with NaN are false and would let it pass the
// limits.
int firstOutOfBounds(const TrackShape& shape) {
    const float y0 = content::kSkyHeight;
    for (size_t i = 0; i < shape.pieces.size(); ++i)
        for (const Vec3& p : shape.pieces[i].points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
                std::abs(p.x) > kWorldHalfExtent || std::abs(p.z) > kWorldHalfExtent ||
                std::abs(p.y - y0) > kWorldHeightReach)
                return static_cast<int>(i);
    return -1;
}

// Expects finite coordinates that fit the int cells, which firstOutOfBounds can tell beforehand. A
// piece can also be found crossing itself, as a curve of more than a full turn may.
std::vector<int> crossingPieces(const TrackShape& shape) {
    struct Stretch {
        int piece;
        Vec3 a, b;
        float width;
        float from, to;  // how far along the chain it starts and ends
    };
    std::vector<Stretch> stretches;
    float along = 0;
    for (size_t i = 0; i < shape.pieces.size(); ++i) {
        const PieceShape& p = shape.pieces[i];
        for (size_t k = 1; k < p.points.size(); ++k) {
            const float len = distance(p.points[k - 1], p.points[k]);
            if (p.road)
                stretches.push_back({static_cast<int>(i), p.points[k - 1], p.points[k], p.width,
                                     along, along + len});
            along += len;
        }
    }
    // Stretches by the ground cells they touch, so each is checked against its neighbours only.
    auto cellKey = [](int cx, int cz) {
        // The unsigned cast keeps a negative cz in the low half: -1 becomes 0xFFFFFFFF and leaves
        // the bits of cx alone.
        return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz);
    };
    std::unordered_map<long long, std::vector<int>> cells;
    auto cellsOf = [&](const Stretch& s, auto&& each) {
        // Padding by the full width is more than the half widths compared below, so two roads near
        // enough to touch share a cell.
        const float pad = s.width;
        // floor puts x = -10 in cell -1; a plain cast would put it in cell 0.
        const int x0 = static_cast<int>(std::floor((std::min(s.a.x, s.b.x) - pad) / kCell));
        const int x1 = static_cast<int>(std::floor((std::max(s.a.x, s.b.x) + pad) / kCell));
        const int z0 = static_cast<int>(std::floor((std::min(s.a.z, s.b.z) - pad) / kCell));
        const int z1 = static_cast<int>(std::floor((std::max(s.a.z, s.b.z) + pad) / kCell));
        for (int cx = x0; cx <= x1; ++cx)
            for (int cz = z0; cz <= z1; ++cz) each(cellKey(cx, cz));
    };
    std::vector<bool> crossing(shape.pieces.size(), false);
    for (size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& s = stretches[i];
        std::vector<int> seen;
        cellsOf(s, [&](long long key) {
            for (int j : cells[key]) {
                const Stretch& o = stretches[static_cast<size_t>(j)];
                // Road joins the road just before it; only road further back along the chain
                // than the roads are wide can be run into.
                if (s.from - o.to < (s.width + o.width)) continue;
                if (std::find(seen.begin(), seen.end(), j) != seen.end()) continue;
                seen.push_back(j);
                const Closest c = closest(s.a, s.b, o.a, o.b);
                // Two roads 12 wide are compared once at least 24 of chain lies between them, and
                // they touch when their centre lines are less than 12 apart.
                if (c.distance < (s.width + o.width) * 0.5f && c.heightGap < kClearance) {
                    crossing[static_cast<size_t>(s.piece)] = true;
                    crossing[static_cast<size_t>(o.piece)] = true;
                }
            }
        });
        // Entered after its own search, so a stretch never meets itself and o is always an earlier
        // one, as s.from - o.to needs.
        cellsOf(s, [&](long long key) { cells[key].push_back(static_cast<int>(i)); });
    }
    std::vector<int> out;
    for (size_t i = 0; i < crossing.size(); ++i)
        if (crossing[i]) out.push_back(static_cast<int>(i));
    return out;
}

}  // namespace tracks
