#pragma once
// The generated meshes of the renderer's shapes. Each is built once in a unit box (-0.5..0.5
// on every axis) and fitted to a renderer by scaling with its size and moving by its centre,
// so one mesh per shape serves every renderer. Triangles wind counter-clockwise seen from
// outside (by the right-hand rule on the coordinates); normals are unit length.
//
// A mesh has parts, one per material slot of the renderer: the car's body is part 0 (paint)
// and its cabin part 1 (glass); the other shapes have one part.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/look/MeshShape.h"

namespace sd::gfx {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshPart {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<MeshPart> parts;
};

// How finely a curved shape is built: in full, or on a coarser grid for drawing far away
// (the same parts, the same box; flat shapes are the same either way).
enum class MeshDetail { Full, Far };

MeshData buildMesh(MeshShape shape, MeshDetail detail = MeshDetail::Full);

// The local transform that fits the unit mesh of SHAPE to a renderer of SIZE and CENTER:
// scale, then move. A plane keeps a unit height (it is flat anyway).
void fitToRenderer(MeshShape shape, Vec3 size, Vec3 center, Vec3& outScale, Vec3& outOffset);

}  // namespace sd::gfx
