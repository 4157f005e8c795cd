/*
 * Turns boxes into per-cell depths on a screen grid, then answers whether another box lies behind
 * them. begin() stores the view and empties the grid, so it must run before the boxes of each view
 * are added; hides() can only take account of boxes added before it is asked. Both addBox() and
 * hides() go through project(), which yields grid coordinates and view depth. addBox() reduces the
 * projected corners to a convex outline with hullOf() and measures that outline row by row with
 * spanAt().
 */
#include "platform/window/Occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sd::gfx {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Points nearer the eye than this (along the view) are treated as behind it.
constexpr float kNearestDepth = 0.05f;

struct Point {
    float x, y;
};

// Positive when o, a, b turn counter-clockwise, negative when clockwise, zero when they lie on one
// line.
float crossOf(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of POINTS, counter-clockwise (Andrew's monotone chain).
std::vector<Point> hullOf(std::vector<Point> p) {
    std::sort(p.begin(), p.end(),
              [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> h(p.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && crossOf(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The second chain runs back from the last point; t stops its popping from eating into the
    // finished first chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && crossOf(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The second chain ends on the starting point again, so that duplicate is dropped.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Where the horizontal line at Y crosses the convex polygon HULL: [left, right], empty
// (left > right) when it misses.
void spanAt(const std::vector<Point>& hull, float y, float& left, float& right) {
    left = kInf;
    right = -kInf;
    for (size_t i = 0; i < hull.size(); ++i) {
        Point a = hull[i], b = hull[(i + 1) % hull.size()];
        if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
        // A horizontal edge at y counts with both ends; it would also divide by zero below.
        if (a.y == b.y) {
            left = std::min({left, a.x, b.x});
            right = std::max({right, a.x, b.x});
            continue;
        }
        float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
}

}  // namespace

void OcclusionGrid::begin(const Mat4& viewProj, float aspect) {
    viewProj_ = viewProj;
    // Keeps cells about square on screen: an aspect of 16:9 gives 128 / 1.78, so 72 rows.
    rows_ = std::clamp(static_cast<int>(std::lround(kColumns / std::max(aspect, 0.1f))), 1,
                       4 * kColumns);
    depth_.assign(static_cast<size_t>(kColumns * rows_), kInf);
    boxes_ = 0;
}

bool OcclusionGrid::project(Vec3 p, Projected& out) const {
    const Mat4& m = viewProj_;
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // Written as a negated test so that a NaN depth is refused as well.
    if (!(w > kNearestDepth)) return false;
    out = {(x / w * 0.5f + 0.5f) * kColumns, (y / w * 0.5f + 0.5f) * static_cast<float>(rows_), w};
    return true;
}

void OcclusionGrid::addBox(const std::array<Vec3, 8>& corners) {
    if (depth_.empty()) return;
    std::vector<Point> pts;
    float farthest = 0;
    for (Vec3 c : corners) {
        Projected p{};
        if (!project(c, p)) return;  // reaching behind the eye: its outline is not the hull
        pts.push_back({p.x, p.y});
        farthest = std::max(farthest, p.w);
    }
    const std::vector<Point> hull = hullOf(std::move(pts));
    // A box that projects to a point or a line covers no cell.
    if (hull.size() < 3) return;
    float top = -kInf, bottom = kInf;
    for (Point p : hull) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    // Rows whose whole height is inside the outline; in each, the cells whose four corners are.
    const int r0 = std::max(0, static_cast<int>(std::ceil(bottom)));
    const int r1 = std::min(rows_, static_cast<int>(std::floor(top)));
    bool filled = false;
    for (int r = r0; r < r1; ++r) {
        float l0, h0, l1, h1;
        spanAt(hull, static_cast<float>(r), l0, h0);
        spanAt(hull, static_cast<float>(r + 1), l1, h1);
        // The outline is convex, so a cell with its four corners inside is wholly inside. The
        // tighter bound of the row's two edges counts: left crossings 3.2 and 3.7 with right ones
        // 9.6 and 8.9 fill columns 4 to 7.
        const int c0 = std::max(0, static_cast<int>(std::ceil(std::max(l0, l1))));
        const int c1 = std::min(kColumns, static_cast<int>(std::floor(std::min(h0, h1))));
        for (int c = c0; c < c1; ++c) {
            float& d = depth_[static_cast<size_t>(r * kColumns + c)];
            // Where boxes overlap, the smallest far depth wins, as that box alone already hides
            // everything behind it.
            d = std::min(d, farthest);
            filled = true;
        }
    }
    // Counts just the boxes that filled a cell, so hides() can return early while the grid is
    // still empty.
    if (filled) ++boxes_;
}

bool OcclusionGrid::hides(Vec3 lo, Vec3 hi) const {
    if (boxes_ == 0) return false;
    float x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf, nearest = kInf;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Projected p{};
        if (!project(c, p)) return false;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        nearest = std::min(nearest, p.w);
    }
    // Wholly off the grid: outside the view, which is not this test's to decide.
    if (x1 < 0 || y1 < 0 || x0 >= kColumns || y0 >= static_cast<float>(rows_)) return false;
    const int c0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int c1 = std::min(kColumns - 1, static_cast<int>(std::floor(x1)));
    const int r0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor(y1)));
    // Tests every cell the projected bounds touch against their nearest corner depth; one unfilled
    // cell (infinity) or one depth not strictly nearer means the box may show.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (depth_[static_cast<size_t>(r * kColumns + c)] >= nearest) return false;
    return true;
}

}  // namespace sd::gfx
