// The generated meshes: every shape fills its unit box, winds outward and has unit normals.
#include <gtest/gtest.h>

#include "platform/window/Mat4.h"
#include "platform/window/MeshBuilder.h"

using namespace sd;
using namespace sd::gfx;

TEST(Meshes, EveryShapeFillsItsBoxAndWindsOutward) {
    struct Case {
        MeshShape shape;
        Vec3 lo, hi;
        // Turns on the stricter check that faces point away from the centre. In a shape with an
        // opening or a hollow, a correct face may look towards the centre.
        bool convex;
        size_t parts;
    } cases[] = {
        {MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false, 1},
        {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Car, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 2},
        {MeshShape::Wheel, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 3},
        {MeshShape::Bevel, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Cabin, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 2},
        {MeshShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Roof, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Disc, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Rounded, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
        {MeshShape::Arch, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 1},
    };
    for (const Case& c : cases)
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Far}) {
            // The last digit is the detail and the digits before it the shape: 41 is shape 4 at
            // detail 1.
            SCOPED_TRACE(static_cast<int>(c.shape) * 10 + static_cast<int>(detail));
            MeshData m = buildMesh(c.shape, detail);
            ASSERT_EQ(m.parts.size(), c.parts);
            ASSERT_FALSE(m.indices.empty());
            // Fatal, because the triangle loop below reads three indices at a time and would run
            // past the end on a remainder.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // The bounds start inside out, so the first vertex replaces both. A mesh without
            // vertices keeps them and fails the box check.
            Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const MeshVertex& v : m.vertices) {
                lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                      std::min(lo.z, v.position.z)};
                hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                      std::max(hi.z, v.position.z)};
                EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
            }
            // The difference is bounded both ways, so a mesh that falls short of its box fails
            // like one that sticks out. For Plane both y limits are 0, which holds each vertex to
            // y = 0.
            for (float d : {lo.x - c.lo.x, lo.y - c.lo.y, lo.z - c.lo.z, hi.x - c.hi.x,
                            hi.y - c.hi.y, hi.z - c.hi.z})
                EXPECT_NEAR(d, 0, 1e-4f);
            // Parts cover the index list in order, without gaps.
            uint32_t next = 0;
            // For example, parts of 36 and 12 indices must start at 0 and 36, and the list must
            // then hold 48.
            for (const MeshPart& p : m.parts) {
                EXPECT_EQ(p.firstIndex, next);
                EXPECT_GT(p.indexCount, 0u);
                next += p.indexCount;
            }
            EXPECT_EQ(next, m.indices.size());
            // Each triangle's winding agrees with its normals; on convex shapes it faces away
            // from the centre.
            Vec3 centre = (c.lo + c.hi) * 0.5f;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& d = m.vertices[m.indices[i + 2]];
                // The order of the vertices sets the direction of this vector, and swapping two of
                // them reverses it. Its length is twice the triangle's area.
                Vec3 n = cross(b.position - a.position, d.position - a.position);
                // A triangle with almost no area has no dependable direction, so it is left out of
                // both checks.
                if (n.length() < 1e-7f) continue;
                // Only the sign counts, so neither side is normalised. Summing the three normals
                // allows for corners whose normals lean apart on a smooth surface.
                EXPECT_GT(dot(n, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
                if (c.convex) {
                    Vec3 mid = (a.position + b.position + d.position) / 3.0f;
                    // The small tolerance matters for Wedge: its slope passes through the centre
                    // of the box, so the exact result there is 0 and rounding can make it slightly
                    // negative.
                    EXPECT_GE(dot(n, mid - centre), -1e-6f) << "triangle " << i / 3;
                }
            }
        }
}

// The far meshes are the curved shapes on a coarser grid, at most a third of the triangles;
// the flat shapes are the same.
TEST(Meshes, FarMeshesOfCurvedShapesHaveFewerTriangles) {
    // Going through the enum's names brings in a newly added shape by itself. The cast needs the
    // values to run from 0 in the order of the names.
    for (size_t k = 0; k < enumNames(MeshShape{}).size(); ++k) {
        const auto shape = static_cast<MeshShape>(k);
        SCOPED_TRACE(std::string(enumNames(MeshShape{})[k]));
        const MeshData full = buildMesh(shape), far = buildMesh(shape, MeshDetail::Far);
        // A shape missing from this list must have identical index lists at both details, so a new
        // shape with a coarser far mesh has to be added here.
        const bool curved = shape == MeshShape::Cylinder || shape == MeshShape::Sphere ||
                            shape == MeshShape::Wheel || shape == MeshShape::Cone ||
                            shape == MeshShape::Disc || shape == MeshShape::Rounded ||
                            shape == MeshShape::Arch;
        // Multiplying across keeps the comparison in whole numbers: a full mesh of 300 indices
        // allows a far mesh of up to 200.
        if (curved)
            EXPECT_LE(far.indices.size() * 3, full.indices.size() * 2);
        else
            EXPECT_EQ(far.indices, full.indices);
    }
}

TEST(Meshes, WedgeRisesFromTheFrontToFullHeightAtTheBack) {
    MeshData m = buildMesh(MeshShape::Wedge);
    for (const MeshVertex& v : m.vertices) {
        // The top surface is at most the line from (z -0.5, y 0.5) to (z 0.5, y -0.5).
        EXPECT_LE(v.position.y, -v.position.z + 1e-5f);
    }
}

TEST(Matrices, ViewLooksAlongTheEyesForwardAndInverseUndoes) {
    // Turning about two axes makes a wrong order of rotations or a transposed matrix show up.
    Quat r = Quat::euler(20, 35, 0);
    Vec3 eye{3, 4, -5};
    Mat4 view = Mat4::view(eye, r);
    // A point ahead of the eye lands on OpenGL's -z axis.
    Vec3 ahead = view.transformPoint(eye + r * Vec3{0, 0, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    // Forward is +z in the engine and -z in view space, so 10 ahead becomes -10.
    EXPECT_NEAR(ahead.z, -10, 1e-4f);
    Vec3 right = view.transformPoint(eye + r * Vec3{2, 0, 0});
    // The sign of x is kept, so the change of z does not mirror the picture sideways.
    EXPECT_NEAR(right.x, 2, 1e-4f);
    // No scale factor is zero, or the matrix would have no inverse. They differ so that normals
    // need other treatment than directions.
    Mat4 m = Mat4::trs({1, 2, 3}, r, {2, 3, 0.5f});
    Vec3 p{0.3f, -0.7f, 1.1f};
    Vec3 back = m.inverse().transformPoint(m.transformPoint(p));
    EXPECT_NEAR(distance(back, p), 0, 1e-4f);
    // Normals stay perpendicular to surfaces under a non-uniform scale.
    auto n = m.normalMatrix();
    // Before the transform (1, -1, 0) and (1, 1, 0) are perpendicular. Scaling by 2 and 3 gives
    // the tangent (2, -3, 0). The inverse scale gives the normal (1/2, 1/3, 0), and the product is
    // 1 - 1 = 0. Scaling the normal like a direction would give 4 - 9 = -5.
    Vec3 tangent = m.transformDirection({1, -1, 0});
    // The nine values are stored column by column, so adding the first two columns multiplies the
    // matrix by (1, 1, 0).
    Vec3 normal{n[0] + n[3], n[1] + n[4], n[2] + n[5]};  // image of (1, 1, 0)
    EXPECT_NEAR(dot(tangent, normal), 0, 1e-4f);
}
