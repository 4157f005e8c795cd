#pragma once
// Merges the meshes of renderers that stand still into one vertex and index buffer, in world
// space, with one index range per look (materials that draw alike share one) and size class,
// so small props can still be left out at a distance as a whole. A city of thousands of renderers
// then draws in a few hundred calls; the materials' colours are still read when drawing, so
// changing one shows at once. Mirrored renderers have their triangles turned round, so every merged
// triangle winds the same way.
//
// Each piece keeps its own index range (and one of its far mesh, where it has one), so a frame
// can draw a group with only the pieces it sees, each in the detail its distance needs:
// `appendPieces` gathers their indices, joining neighbouring ranges.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/look/Material.h"
#include "platform/window/Mat4.h"
#include "platform/window/MeshBuilder.h"

namespace sd::gfx {

// Pieces up to this bounding radius (metres) are small props, then middle-sized ones; the rest
// (roads, buildings) are large.
constexpr float kSmallPieceRadius = 2.0f;
constexpr float kMiddlePieceRadius = 8.0f;
int sizeClassOf(float radius);

// One part of one renderer's mesh to merge.
struct BatchPiece {
    const MeshData* mesh = nullptr;
    size_t part = 0;
    Mat4 model;
    std::array<float, 9> normal{};  // the model's normal matrix, column-major
    bool mirrored = false;
    bool twoSided = false;  // flat planes, drawn without culling and casting no shadow
    bool castShadows = true;
    const Material* material = nullptr;
    int look = 0;      // pieces of the same look draw alike (their materials' values agree)
    float radius = 0;  // of the renderer's bounding sphere
    Vec3 centre{};     // of the bounding sphere, world
    const MeshData* farMesh = nullptr;  // the shape's far mesh, when it differs
    bool occluder = false;              // a big solid box that hides what is behind it
};

// One piece's triangles in the merged index list, in full and far (farCount 0: none).
struct PieceRange {
    Vec3 centre;
    float radius = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t farFirst = 0, farCount = 0;
};

// An index range of one look, size class and culling.
struct BatchGroup {
    const Material* material = nullptr;  // the first piece's, drawn for all
    bool twoSided = false;
    int sizeClass = 0;
    float largestRadius = 0;  // of the pieces in it
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t firstPiece = 0, pieceCount = 0;  // its pieces in MergedBatch::pieces
    Vec3 lo, hi;                              // world bounds
};

struct MergedBatch {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<BatchGroup> groups;
    // Every shadow caster's triangles once more, after the groups' ranges.
    uint32_t shadowFirst = 0, shadowCount = 0;
    Vec3 lo, hi;
    std::vector<PieceRange> pieces;  // in group order
    // The occluders' boxes: eight world corners each.
    std::vector<std::array<Vec3, 8>> occluders;
};

MergedBatch mergePieces(std::span<const BatchPiece> pieces);

// How a frame draws one piece.
enum class PieceDetail : uint8_t { Hidden, Full, Far };

// Appends to OUT the indices of GROUP's pieces in the detail DETAIL gives each (indexed like
// MergedBatch::pieces; Far without a far mesh draws in full), joining neighbouring ranges.
// INDICES is the merged index list. Returns how many indices it appended.
size_t appendPieces(const BatchGroup& group, std::span<const PieceRange> pieces,
                    std::span<const PieceDetail> detail, std::span<const uint32_t> indices,
                    std::vector<uint32_t>& out);

}  // namespace sd::gfx
