// Merging still renderers: the merged triangles stand where the renderers' own would, face the
// same way (a mirrored renderer included), keep one range per material and size class, and
// cast shadows only where their renderers do; a frame draws a group's pieces one by one, in full
// or far detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(StaticBatch, AGroupIsDrawnWithThePiecesAFrameSeesInTheDetailItAsks) {
    const MeshData sphere = buildMesh(MeshShape::Sphere);
    const MeshData farSphere = buildMesh(MeshShape::Sphere, MeshDetail::Far);
    const MeshData box = buildMesh(MeshShape::Box);
    Material m("M", Color::white());
    // Three spheres of one look in a row, and a building-sized box that hides what is behind it.
    std::vector<BatchPiece> pieces;
    for (int i = 0; i < 3; ++i) {
        const Vec3 at{static_cast<float>(i) * 5, 0, 0};
        BatchPiece p{
            &sphere, 0, Mat4::translation(at), Mat4{}.normalMatrix(), false, false, true, &m, 0,
            0.9f,    at};
        p.farMesh = &farSphere;
        pieces.push_back(p);
    }
    BatchPiece wall{&box,
                    0,
                    Mat4::translation({0, 0, 30}) * Mat4::scaling({20, 10, 4}),
                    Mat4{}.normalMatrix(),
                    false,
                    false,
                    true,
                    &m,
                    1,
                    12,
                    {0, 0, 30}};
    wall.occluder = true;
    pieces.push_back(wall);
    const MergedBatch b = mergePieces(pieces);
    ASSERT_EQ(b.pieces.size(), 4u);
    const BatchGroup* spheres = nullptr;
    for (const BatchGroup& g : b.groups)
        if (g.pieceCount == 3) spheres = &g;
    ASSERT_NE(spheres, nullptr);

    using D = PieceDetail;
    const uint32_t full = static_cast<uint32_t>(sphere.indices.size());
    const uint32_t far = static_cast<uint32_t>(farSphere.indices.size());
    struct Case {
        const char* what;
        std::array<PieceDetail, 4> detail;
        size_t indices;
    } cases[] = {
        {"all in full: the group's own range", {D::Full, D::Full, D::Full, D::Full}, 3 * full},
        {"the middle one hidden", {D::Full, D::Hidden, D::Full, D::Full}, 2 * full},
        {"the last far away", {D::Full, D::Full, D::Far, D::Full}, 2 * full + far},
        {"none seen", {D::Hidden, D::Hidden, D::Hidden, D::Full}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out{7};  // what a frame gathered before stays
        const size_t n = appendPieces(*spheres, b.pieces, c.detail, b.indices, out);
        EXPECT_EQ(n, c.indices) << c.what;
        ASSERT_EQ(out.size(), 1 + n) << c.what;
        EXPECT_EQ(out[0], 7u) << c.what;
        // Every gathered triangle is one of a shown piece's, full or far as asked.
        for (size_t i = 0; i < 3; ++i) {
            const PieceRange& r = b.pieces[spheres->firstPiece + i];
            const bool far = c.detail[i] == D::Far;
            const uint32_t first = far ? r.farFirst : r.firstIndex;
            const uint32_t count = far ? r.farCount : r.indexCount;
            if (c.detail[i] == D::Hidden) continue;
            const auto at = std::search(out.begin() + 1, out.end(), b.indices.begin() + first,
                                        b.indices.begin() + first + count);
            EXPECT_NE(at, out.end()) << c.what << ", piece " << i;
        }
    }
    // Drawn all in full, the group is its own range, in one piece.
    std::vector<uint32_t> all;
    const std::array<PieceDetail, 4> shown{D::Full, D::Full, D::Full, D::Full};
    appendPieces(*spheres, b.pieces, shown, b.indices, all);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), b.indices.begin() + spheres->firstIndex,
                           b.indices.begin() + spheres->firstIndex + spheres->indexCount));

    // The far triangles stand where the full ones do.
    const PieceRange& last = b.pieces[spheres->firstPiece + 2];
    for (uint32_t k = last.farFirst; k < last.farFirst + last.farCount; ++k)
        EXPECT_LT(distance(b.vertices[b.indices[k]].position, last.centre), 0.51f);

    // The wall's box, corner by corner in the world.
    ASSERT_EQ(b.occluders.size(), 1u);
    for (Vec3 c : b.occluders[0]) {
        EXPECT_NEAR(std::fabs(c.x), 10, 1e-4f);
        EXPECT_NEAR(std::fabs(c.y), 5, 1e-4f);
        EXPECT_NEAR(std::fabs(c.z - 30), 2, 1e-4f);
    }
}
