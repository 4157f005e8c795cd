#include "platform/window/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace sd::gfx {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
  public:
    explicit Builder(MeshData& m) : m_(m) {}

    void beginPart() {
        if (!m_.parts.empty()) closePart();
        m_.parts.push_back({static_cast<uint32_t>(m_.indices.size()), 0});
    }
    void closePart() {
        MeshPart& p = m_.parts.back();
        p.indexCount = static_cast<uint32_t>(m_.indices.size()) - p.firstIndex;
    }

    uint32_t vertex(Vec3 p, Vec3 n) {
        m_.vertices.push_back({p, n.normalized()});
        return static_cast<uint32_t>(m_.vertices.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { m_.indices.insert(m_.indices.end(), {a, b, c}); }

    // A flat polygon (convex, corners in order) facing along its right-hand normal.
    void face(std::initializer_list<Vec3> corners) {
        std::vector<Vec3> c(corners);
        Vec3 n = cross(c[1] - c[0], c[2] - c[0]);
        if (n.sqrLength() < 1e-12f && c.size() > 3) n = cross(c[2] - c[0], c[3] - c[0]);
        uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        for (Vec3 p : c) vertex(p, n);
        for (uint32_t i = 1; i + 1 < c.size(); ++i) tri(first, first + i, first + i + 1);
    }

    // A hexahedron from its 8 corners: bottom face (y low) b0..b3 and top face t0..t3, both
    // in the order (-x,-z), (+x,-z), (+x,+z), (-x,+z). SKIPTOP leaves the top face out.
    void hexahedron(const Vec3 b[4], const Vec3 t[4], bool top = true, bool sides = true) {
        face({b[0], b[1], b[2], b[3]});  // bottom, facing down
        if (top) face({t[0], t[3], t[2], t[1]});
        if (!sides) return;
        face({b[0], t[0], t[1], b[1]});  // back (-z)
        face({b[1], t[1], t[2], b[2]});  // right (+x)
        face({b[2], t[2], t[3], b[3]});  // front (+z)
        face({b[3], t[3], t[0], b[0]});  // left (-x)
    }

    // A flat polygon (corners in order round it) turned to face away from INSIDE.
    void faceAwayFrom(Vec3 inside, std::vector<Vec3> c) {
        Vec3 n = cross(c[1] - c[0], c[2] - c[0]);
        if (n.sqrLength() < 1e-12f && c.size() > 3) n = cross(c[2] - c[0], c[3] - c[0]);
        Vec3 mid{};
        for (Vec3 p : c) mid += p;
        mid = mid / static_cast<float>(c.size());
        if (dot(n, mid - inside) < 0) std::reverse(c.begin(), c.end());
        n = cross(c[1] - c[0], c[2] - c[0]);
        if (n.sqrLength() < 1e-12f && c.size() > 3) n = cross(c[2] - c[0], c[3] - c[0]);
        uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        for (Vec3 p : c) vertex(p, n);
        for (uint32_t i = 1; i + 1 < c.size(); ++i) tri(first, first + i, first + i + 1);
    }

    // A box from LO to HI with every edge cut off by CHAMFER (on each axis, in the box's units).
    void bevelBox(Vec3 lo, Vec3 hi, Vec3 chamfer) {
        Vec3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        // Corner (sx, sy, sz) has three points, each on the face of one axis.
        auto pt = [&](int axis, float sx, float sy, float sz) {
            Vec3 p{sx * (half.x - chamfer.x), sy * (half.y - chamfer.y), sz * (half.z - chamfer.z)};
            if (axis == 0) p.x = sx * half.x;
            if (axis == 1) p.y = sy * half.y;
            if (axis == 2) p.z = sz * half.z;
            return mid + p;
        };
        auto signs = [](int i, float a, float b, float c) {
            // Signs for axis order: the axis I gets A, the next ones B and C.
            float s[3];
            s[i] = a;
            s[(i + 1) % 3] = b;
            s[(i + 2) % 3] = c;
            return Vec3{s[0], s[1], s[2]};
        };
        for (int axis = 0; axis < 3; ++axis)
            for (float sa : {-1.0f, 1.0f}) {
                // The main face of this axis and side.
                std::vector<Vec3> f;
                for (auto [b, c] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                    Vec3 s3 = signs(axis, sa, b, c);
                    f.push_back(pt(axis, s3.x, s3.y, s3.z));
                }
                faceAwayFrom(mid, f);
                // The edge faces between this axis and the next one, along the third.
                int j = (axis + 1) % 3;
                for (float sb : {-1.0f, 1.0f}) {
                    Vec3 s0 = signs(axis, sa, sb, -1), s1 = signs(axis, sa, sb, 1);
                    faceAwayFrom(mid, {pt(axis, s0.x, s0.y, s0.z), pt(axis, s1.x, s1.y, s1.z),
                                       pt(j, s1.x, s1.y, s1.z), pt(j, s0.x, s0.y, s0.z)});
                }
            }
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    faceAwayFrom(mid, {pt(0, sx, sy, sz), pt(1, sx, sy, sz), pt(2, sx, sy, sz)});
    }

    // A ring of quads between two circles round the x axis (radius R0 at x X0, R1 at X1),
    // facing away from the axis.
    void bandX(float x0, float r0, float x1, float r1, int segments) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Vec3 d0{0, std::sin(a0), std::cos(a0)}, d1{0, std::sin(a1), std::cos(a1)};
            Vec3 p00{x0, d0.y * r0, d0.z * r0}, p01{x1, d0.y * r1, d0.z * r1};
            Vec3 p11{x1, d1.y * r1, d1.z * r1}, p10{x0, d1.y * r0, d1.z * r0};
            faceAwayFrom({(x0 + x1) * 0.5f, 0, 0}, {p00, p10, p11, p01});
        }
    }
    // A flat ring at X between radii R0 and R1 facing along SIDE (+1 / -1 on x).
    void ringX(float x, float r0, float r1, int segments, float side) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Vec3 d0{0, std::sin(a0), std::cos(a0)}, d1{0, std::sin(a1), std::cos(a1)};
            faceAwayFrom({x - side, 0, 0}, {Vec3{x, 0, 0} + d0 * r0, Vec3{x, 0, 0} + d1 * r0,
                                            Vec3{x, 0, 0} + d1 * r1, Vec3{x, 0, 0} + d0 * r1});
        }
    }
    // A flat disc at X of radius R facing along SIDE (+1 / -1 on x).
    void discX(float x, float r, int segments, float side) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            faceAwayFrom({x - side, 0, 0}, {{x, 0, 0},
                                            {x, std::sin(a0) * r, std::cos(a0) * r},
                                            {x, std::sin(a1) * r, std::cos(a1) * r}});
        }
    }

    void box(Vec3 lo, Vec3 hi) {
        const Vec3 b[4] = {
            {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
        const Vec3 t[4] = {
            {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        hexahedron(b, t);
    }

    // A cylinder of radius 0.5 and height 1 along y, with caps.
    void cylinderY(int segments) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
            Vec3 p0 = d0 * 0.5f, p1 = d1 * 0.5f;
            uint32_t v0 = vertex(p0 + Vec3{0, -0.5f, 0}, d0),
                     v1 = vertex(p1 + Vec3{0, -0.5f, 0}, d1);
            uint32_t v2 = vertex(p1 + Vec3{0, 0.5f, 0}, d1), v3 = vertex(p0 + Vec3{0, 0.5f, 0}, d0);
            // Angles grow from +z towards +x, so (v0, v1, v2) winds outward.
            tri(v0, v1, v2);
            tri(v0, v2, v3);
            uint32_t topC = vertex({0, 0.5f, 0}, {0, 1, 0});
            uint32_t t0 = vertex(p0 + Vec3{0, 0.5f, 0}, {0, 1, 0}),
                     t1 = vertex(p1 + Vec3{0, 0.5f, 0}, {0, 1, 0});
            tri(topC, t0, t1);
            uint32_t botC = vertex({0, -0.5f, 0}, {0, -1, 0});
            uint32_t b0 = vertex(p0 + Vec3{0, -0.5f, 0}, {0, -1, 0}),
                     b1 = vertex(p1 + Vec3{0, -0.5f, 0}, {0, -1, 0});
            tri(botC, b1, b0);
        }
    }

    // A superellipsoid |x|^p + |y|^p + |z|^p = 0.5^p filling the unit box: the sphere's grid
    // pushed out towards the box's corners, with the surface's own normals so it shades
    // smoothly. The higher P, the squarer the box; 2 is a sphere.
    void superellipsoid(int rings, int segments, float p) {
        uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        auto powAbs = [](float v, float e) { return std::pow(std::fabs(v), e); };
        for (int r = 0; r <= rings; ++r) {
            float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
            for (int s = 0; s <= segments; ++s) {
                float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vec3 d{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
                float k =
                    0.5f / std::pow(powAbs(d.x, p) + powAbs(d.y, p) + powAbs(d.z, p), 1.0f / p);
                Vec3 q = d * k;
                auto g = [&](float v) { return std::copysign(powAbs(v * 2, p - 1), v); };
                Vec3 n{g(q.x), g(q.y), g(q.z)};
                vertex(q, n.sqrLength() > 1e-12f ? n : d);
            }
        }
        auto at = [&](int r, int s) {
            return first + static_cast<uint32_t>(r * (segments + 1) + s);
        };
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                uint32_t a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
                if (r != 0) tri(a, b, d);
                if (r != rings - 1) tri(b, c, d);
            }
    }

    // A quad shaded smoothly: corners P with normals N, wound to face along the normals.
    void smoothQuad(const Vec3 (&p)[4], const Vec3 (&n)[4]) {
        uint32_t v[4];
        for (int i = 0; i < 4; ++i) v[i] = vertex(p[i], n[i]);
        if (dot(cross(p[1] - p[0], p[2] - p[0]), n[0] + n[1] + n[2] + n[3]) >= 0) {
            tri(v[0], v[1], v[2]);
            tri(v[0], v[2], v[3]);
        } else {
            tri(v[0], v[2], v[1]);
            tri(v[0], v[3], v[2]);
        }
    }

    // The top half of a ring round the x axis, centred on the origin: outer radius R1, inner
    // R0, from x = -0.5 to 0.5, with its ends closed and open beneath. The curved faces shade
    // smoothly, with their edges a little rounded over at the sides.
    void archX(float r0, float r1, int segments) {
        auto dir = [](float a) { return Vec3{0, std::sin(a), std::cos(a)}; };
        const Vec3 l{-0.5f, 0, 0}, h{0.5f, 0, 0};
        for (int i = 0; i < segments; ++i) {
            float a0 = kPi * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Vec3 d0 = dir(a0), d1 = dir(a1);
            Vec3 o0 = d0 * r1, o1 = d1 * r1, i0 = d0 * r0, i1 = d1 * r0;
            const Vec3 out0 = d0 + Vec3{-0.35f, 0, 0}, out1 = d1 + Vec3{-0.35f, 0, 0};
            const Vec3 out2 = d1 + Vec3{0.35f, 0, 0}, out3 = d0 + Vec3{0.35f, 0, 0};
            smoothQuad({o0 + l, o1 + l, o1 + h, o0 + h}, {out0, out1, out2, out3});  // outside
            smoothQuad({i0 + l, i0 + h, i1 + h, i1 + l}, {d0 * -1, d0 * -1, d1 * -1, d1 * -1});  // inside
            for (Vec3 side : {l, h}) {
                Vec3 mid = dir((a0 + a1) * 0.5f) * ((r0 + r1) * 0.5f);
                faceAwayFrom(mid - side, {o0 + side, o1 + side, i1 + side, i0 + side});  // ends
            }
        }
        for (Vec3 end : {dir(0), dir(kPi)}) {
            // The feet of the arch, facing down.
            Vec3 e0 = end * r0, e1 = end * r1;
            faceAwayFrom({0, 1, 0}, {e0 + l, e1 + l, e1 + h, e0 + h});
        }
    }

  private:
    MeshData& m_;
};

}  // namespace

MeshData buildMesh(MeshShape shape, MeshDetail detail) {
    // Far away the curved shapes are built on a coarser grid: drawn a few pixels across, the
    // facets do not show, and there are a quarter as many triangles to set up.
    const bool far = detail == MeshDetail::Far;
    MeshData m;
    Builder b(m);
    b.beginPart();
    switch (shape) {
        case MeshShape::Box:
            b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
            break;
        case MeshShape::Plane:
            b.face({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
            break;
        case MeshShape::Wedge: {
            // Full height at the back (-z), down to nothing at the front (+z).
            Vec3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, fr{0.5f, -0.5f, 0.5f},
                fl{-0.5f, -0.5f, 0.5f};
            Vec3 tl{-0.5f, 0.5f, -0.5f}, tr{0.5f, 0.5f, -0.5f};
            b.face({bl, br, fr, fl});  // bottom
            b.face({bl, tl, tr, br});  // back
            b.face({tl, fl, fr, tr});  // slope
            b.face({bl, fl, tl});      // left side
            b.face({br, tr, fr});      // right side
            break;
        }
        case MeshShape::Cylinder:
            b.cylinderY(far ? 12 : 24);
            break;
        case MeshShape::Wheel: {
            // The tyre: a tread band, rounded shoulders and sidewalls down to the rim.
            const int n = far ? 12 : 20;
            b.bandX(-0.4f, 0.5f, 0.4f, 0.5f, n);
            b.bandX(0.4f, 0.5f, 0.5f, 0.42f, n);
            b.bandX(-0.5f, 0.42f, -0.4f, 0.5f, n);
            // The sidewalls: rings from the shoulder in to the rim's edge.
            for (float side : {-1.0f, 1.0f}) b.ringX(side * 0.5f, 0.42f, 0.32f, n, side);
            b.closePart();
            // The rim: a dished disc a little inside each sidewall ...
            b.beginPart();
            for (float side : {-1.0f, 1.0f}) b.discX(side * 0.46f, 0.32f, n, side);
            b.closePart();
            // ... and five spokes with a hub standing out of it, so the spin shows (far away
            // only the hub).
            b.beginPart();
            for (float side : {-1.0f, 1.0f}) {
                if (far) {
                    b.discX(side * 0.5f, 0.08f, 6, side);
                    continue;
                }
                float x0 = side * 0.46f, x1 = side * 0.5f;
                float lo = std::min(x0, x1), hi = std::max(x0, x1);
                for (int k = 0; k < 5; ++k) {
                    float a = 2 * kPi * static_cast<float>(k) / 5.0f;
                    Vec3 dir{0, std::sin(a), std::cos(a)}, across{0, std::cos(a), -std::sin(a)};
                    Vec3 c0 = dir * 0.07f, c1 = dir * 0.31f;
                    Vec3 w = across * 0.035f;
                    Vec3 bot[4] = {{lo, c0.y - w.y, c0.z - w.z}, {hi, c0.y - w.y, c0.z - w.z},
                                   {hi, c1.y - w.y, c1.z - w.z}, {lo, c1.y - w.y, c1.z - w.z}};
                    Vec3 top[4] = {{lo, c0.y + w.y, c0.z + w.z}, {hi, c0.y + w.y, c0.z + w.z},
                                   {hi, c1.y + w.y, c1.z + w.z}, {lo, c1.y + w.y, c1.z + w.z}};
                    Vec3 centre = (c0 + c1) * 0.5f;
                    centre.x = (lo + hi) * 0.5f;
                    // Six faces of the spoke, each turned outward.
                    b.faceAwayFrom(centre, {bot[0], bot[1], bot[2], bot[3]});
                    b.faceAwayFrom(centre, {top[0], top[1], top[2], top[3]});
                    b.faceAwayFrom(centre, {bot[0], bot[1], top[1], top[0]});
                    b.faceAwayFrom(centre, {bot[2], bot[3], top[3], top[2]});
                    b.faceAwayFrom(centre, {bot[1], bot[2], top[2], top[1]});
                    b.faceAwayFrom(centre, {bot[0], bot[3], top[3], top[0]});
                }
                b.discX(x1, 0.08f, 10, side);
            }
            break;
        }
        case MeshShape::Bevel:
            b.bevelBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.08f, 0.12f, 0.05f});
            break;
        case MeshShape::Cabin: {
            // Pillars and roof in paint: the roof slab on the inset top ...
            const float roofLo = 0.78f - 0.5f;
            const float fx = 0.42f, zb = -0.36f, zf = 0.12f;
            const Vec3 rb[4] = {{-fx, roofLo, zb}, {fx, roofLo, zb}, {fx, roofLo, zf}, {-fx, roofLo, zf}};
            const Vec3 rt[4] = {{-fx, 0.5f, zb}, {fx, 0.5f, zb}, {fx, 0.5f, zf}, {-fx, 0.5f, zf}};
            b.hexahedron(rb, rt);
            b.closePart();
            // ... and the glass from the base up to it, raked at the front and back.
            b.beginPart();
            const Vec3 cb[4] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
            b.hexahedron(cb, rb, false);
            break;
        }
        case MeshShape::Cone: {
            const int n = far ? 8 : 12;
            for (int i = 0; i < n; ++i) {
                float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
                Vec3 p0{std::sin(a0) * 0.5f, -0.5f, std::cos(a0) * 0.5f}, p1{std::sin(a1) * 0.5f, -0.5f, std::cos(a1) * 0.5f};
                b.faceAwayFrom({0, -0.2f, 0}, {p0, p1, {0, 0.5f, 0}});
                b.faceAwayFrom({0, 0, 0}, {p0, p1, {0, -0.5f, 0}});
            }
            break;
        }
        case MeshShape::Roof: {
            Vec3 c{0, -0.2f, 0};
            Vec3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, fr{0.5f, -0.5f, 0.5f}, fl{-0.5f, -0.5f, 0.5f};
            Vec3 rb{0, 0.5f, -0.5f}, rf{0, 0.5f, 0.5f};
            b.faceAwayFrom(c, {bl, br, fr, fl});
            b.faceAwayFrom(c, {bl, fl, rf, rb});
            b.faceAwayFrom(c, {br, fr, rf, rb});
            b.faceAwayFrom(c, {bl, br, rb});
            b.faceAwayFrom(c, {fl, fr, rf});
            break;
        }
        case MeshShape::Disc:
            b.cylinderY(far ? 12 : 20);
            // Axis along z: (x, y, z) -> (x, -z, y) keeps the handedness.
            for (MeshVertex& v : m.vertices) {
                v.position = {v.position.x, -v.position.z, v.position.y};
                v.normal = {v.normal.x, -v.normal.z, v.normal.y};
            }
            break;
        case MeshShape::Sphere:
            b.superellipsoid(far ? 6 : 12, far ? 12 : 20, 2.0f);
            break;
        case MeshShape::Rounded:
            b.superellipsoid(far ? 8 : 10, far ? 12 : 20, 4.0f);
            break;
        case MeshShape::Arch:
            // Built round the middle of the box, then stretched so the half ring fills it
            // from its base: twice as high, a centre at the bottom (normals follow).
            b.archX(0.4f, 0.5f, far ? 6 : 12);
            for (MeshVertex& v : m.vertices) {
                v.position.y = v.position.y * 2 - 0.5f;
                v.normal = Vec3{v.normal.x, v.normal.y * 0.5f, v.normal.z}.normalized();
            }
            break;
        case MeshShape::Car: {
            // Lower body over the whole footprint, with a roof slab on the cabin (paint) ...
            b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.02f, 0.5f});
            const float roofLo = 0.42f;
            const Vec3 rb[4] = {{-0.4f, roofLo, -0.26f},
                                {0.4f, roofLo, -0.26f},
                                {0.4f, roofLo, 0.06f},
                                {-0.4f, roofLo, 0.06f}};
            const Vec3 rt[4] = {{-0.4f, 0.5f, -0.26f},
                                {0.4f, 0.5f, -0.26f},
                                {0.4f, 0.5f, 0.06f},
                                {-0.4f, 0.5f, 0.06f}};
            b.hexahedron(rb, rt);
            b.closePart();
            // ... and the cabin's windows between them (glass), raked front and back.
            b.beginPart();
            const Vec3 cb[4] = {{-0.44f, 0.02f, -0.36f},
                                {0.44f, 0.02f, -0.36f},
                                {0.44f, 0.02f, 0.3f},
                                {-0.44f, 0.02f, 0.3f}};
            const Vec3 ct[4] = {{-0.4f, roofLo, -0.26f},
                                {0.4f, roofLo, -0.26f},
                                {0.4f, roofLo, 0.06f},
                                {-0.4f, roofLo, 0.06f}};
            b.hexahedron(cb, ct, false);
            break;
        }
    }
    b.closePart();
    return m;
}

void fitToRenderer(MeshShape shape, Vec3 size, Vec3 center, Vec3& outScale, Vec3& outOffset) {
    outScale = size;
    if (shape == MeshShape::Plane) outScale.y = 1;
    if (shape == MeshShape::Cylinder) outScale.z = size.z != 0 ? size.z : size.x;
    outOffset = center;
}

}  // namespace sd::gfx
