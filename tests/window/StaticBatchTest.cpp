// Merging still renderers: the merged triangles stand where the renderers' own would, face the
// same way (a mirrored renderer included), keep one range per material and size class, and
// cast shadows only where their renderers do.
#include <gtest/gtest.h>

#include "platform/window/StaticBatch.h"

using namespace sd;
using namespace sd::gfx;

namespace {

Vec3 triangleNormal(const MergedBatch& b, size_t first) {
    Vec3 p0 = b.vertices[b.indices[first]].position, p1 = b.vertices[b.indices[first + 1]].position,
         p2 = b.vertices[b.indices[first + 2]].position;
    return cross(p1 - p0, p2 - p0);
}

}  // namespace

TEST(StaticBatch, MergedTrianglesStandWhereTheRenderersAreAndFaceOutward) {
    const MeshData box = buildMesh(MeshShape::Box);
    const MeshData plane = buildMesh(MeshShape::Plane);
    Material red("Red", Color(1, 0, 0)), grey("Grey", Color(0.5f, 0.5f, 0.5f));
    struct Case {
        const char* what;
        Mat4 model;
        const MeshData* mesh;
        const Material* material;
        bool castShadows;
        float radius;
    } cases[] = {
        {"a box moved and stretched", Mat4::translation({10, 0, 5}) * Mat4::scaling({2, 1, 4}),
         &box, &red, true, 2.3f},
        {"a mirrored box", Mat4::translation({-10, 0, 5}) * Mat4::scaling({-1, 1, 1}), &box, &red,
         true, 0.9f},
        {"a box that casts no shadow", Mat4::translation({0, 3, 0}), &box, &grey, false, 0.9f},
        {"a large plane", Mat4::scaling({100, 1, 100}), &plane, &grey, true, 70},
    };
    std::vector<BatchPiece> pieces;
    for (const Case& c : cases)
        pieces.push_back({c.mesh, 0, c.model, c.model.normalMatrix(), c.model.determinant3() < 0,
                          c.mesh == &plane, c.castShadows, c.material, c.material == &red ? 0 : 1,
                          c.radius});
    MergedBatch b = mergePieces(pieces);

    size_t vertices = 0;
    for (const Case& c : cases) vertices += c.mesh->vertices.size();
    EXPECT_EQ(b.vertices.size(), vertices) << "each piece's vertices once";

    // Every merged triangle turns the way its normals point: outward, mirrored piece included.
    for (const BatchGroup& g : b.groups)
        for (uint32_t i = g.firstIndex; i < g.firstIndex + g.indexCount; i += 3) {
            Vec3 n = triangleNormal(b, i);
            Vec3 vn = b.vertices[b.indices[i]].normal + b.vertices[b.indices[i + 1]].normal +
                      b.vertices[b.indices[i + 2]].normal;
            ASSERT_GT(dot(n, vn), 0) << "triangle " << i << " of the range of " << g.material->name;
        }

    // One range per look, size class and culling: red small and red middle-sized, grey
    // small (shadowless box) and the grey plane, drawn two-sided.
    ASSERT_EQ(b.groups.size(), 4u);
    int twoSided = 0;
    for (const BatchGroup& g : b.groups) {
        twoSided += g.twoSided;
        EXPECT_EQ(g.sizeClass, sizeClassOf(g.largestRadius));
    }
    EXPECT_EQ(twoSided, 1);

    // The bounds hold every piece where it stands.
    EXPECT_NEAR(b.lo.x, -50, 1e-3f);
    EXPECT_NEAR(b.hi.x, 50, 1e-3f);
    EXPECT_NEAR(b.hi.y, 3.5f, 1e-3f);
    EXPECT_NEAR(b.hi.z, 50, 1e-3f);
    for (const BatchGroup& g : b.groups)
        if (g.material == &red && g.sizeClass == 1) {
            EXPECT_NEAR(g.lo.x, 9, 1e-3f);
            EXPECT_NEAR(g.hi.x, 11, 1e-3f);
            EXPECT_NEAR(g.lo.z, 3, 1e-3f);
            EXPECT_NEAR(g.hi.z, 7, 1e-3f);
        }

    // Shadows: the two red boxes only (no plane, no shadowless box).
    EXPECT_EQ(b.shadowCount, 2 * box.indices.size());
    EXPECT_EQ(b.shadowFirst + b.shadowCount, b.indices.size());
}

TEST(StaticBatch, APieceWithoutMeshOrWithAPartBeyondItsMeshIsLeftOut) {
    const MeshData box = buildMesh(MeshShape::Box);
    Material m("M", Color::white());
    std::vector<BatchPiece> pieces{{nullptr, 0, Mat4{}, {}, false, false, true, &m, 0, 1},
                                   {&box, 5, Mat4{}, {}, false, false, true, &m, 0, 1}};
    MergedBatch b = mergePieces(pieces);
    EXPECT_TRUE(b.groups.empty());
    EXPECT_TRUE(b.indices.empty());
}
