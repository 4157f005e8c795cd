#include "platform/window/MeshBuilder.h"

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

    void sphere(int rings, int segments) {
        uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        for (int r = 0; r <= rings; ++r) {
            float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
            for (int s = 0; s <= segments; ++s) {
                float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vec3 d{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
                vertex(d * 0.5f, d);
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

  private:
    MeshData& m_;
};

// Swaps the axes of a y-axis mesh so its axis lies along x (for wheels): (x, y, z) -> (y, -x, z)
// keeps the handedness, so the winding stays outward.
void yToX(MeshData& m) {
    for (MeshVertex& v : m.vertices) {
        v.position = {v.position.y, -v.position.x, v.position.z};
        v.normal = {v.normal.y, -v.normal.x, v.normal.z};
    }
}

}  // namespace

MeshData buildMesh(MeshShape shape) {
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
            b.cylinderY(24);
            break;
        case MeshShape::Wheel:
            b.cylinderY(20);
            yToX(m);
            break;
        case MeshShape::Sphere:
            b.sphere(12, 20);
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
