#include "platform/window/StaticBatch.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "platform/window/AmbientOcclusion.h"

namespace sd::gfx {

int sizeClassOf(float radius) {
    return radius < kSmallPieceRadius ? 0 : radius < kMiddlePieceRadius ? 1 : 2;
}

namespace {

Vec3 minOf(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 maxOf(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Vec3 turnNormal(const std::array<float, 9>& n, Vec3 v) {
    return Vec3{n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                n[2] * v.x + n[5] * v.y + n[8] * v.z}
        .normalized();
}

}  // namespace

MergedBatch mergePieces(std::span<const BatchPiece> pieces) {
    MergedBatch out;
    constexpr float inf = std::numeric_limits<float>::infinity();
    out.lo = {inf, inf, inf};
    out.hi = {-inf, -inf, -inf};
    // The pieces in group order; each piece's vertices once, its triangles where its group is.
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](size_t i) {
        const BatchPiece& p = pieces[i];
        return std::make_tuple(p.look, p.twoSided, sizeClassOf(p.radius));
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<uint32_t> shadow;
    std::tuple<int, bool, int> groupKey;
    for (size_t i : order) {
        const BatchPiece& p = pieces[i];
        if (!p.mesh || p.part >= p.mesh->parts.size()) continue;
        const MeshPart& part = p.mesh->parts[p.part];
        if (out.groups.empty() || groupKey != key(i)) {
            groupKey = key(i);
            BatchGroup g;
            g.material = p.material;
            g.twoSided = p.twoSided;
            g.sizeClass = sizeClassOf(p.radius);
            g.firstIndex = static_cast<uint32_t>(out.indices.size());
            g.lo = {inf, inf, inf};
            g.hi = {-inf, -inf, -inf};
            out.groups.push_back(g);
        }
        BatchGroup& g = out.groups.back();
        g.largestRadius = std::max(g.largestRadius, p.radius);
        // Only the vertices this part uses are copied, renumbered from the batch's end.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        uint32_t lowest = std::numeric_limits<uint32_t>::max(), highest = 0;
        for (uint32_t k = 0; k < part.indexCount; ++k) {
            uint32_t v = p.mesh->indices[part.firstIndex + k];
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        if (part.indexCount == 0) continue;
        float footY = std::numeric_limits<float>::infinity(), topY = -footY;
        for (uint32_t v = lowest; v <= highest; ++v) {
            const MeshVertex& src = p.mesh->vertices[v];
            Vec3 w = p.model.transformPoint(src.position);
            out.vertices.push_back({w, turnNormal(p.normal, src.normal)});
            g.lo = minOf(g.lo, w);
            g.hi = maxOf(g.hi, w);
            footY = std::min(footY, w.y);
            topY = std::max(topY, w.y);
        }
        // The sky light each vertex gets, as its normal's length.
        for (size_t v = base; v < out.vertices.size(); ++v) {
            MeshVertex& mv = out.vertices[v];
            mv.normal = mv.normal * bakedOcclusion(mv.position.y - footY, topY - footY, mv.normal.y);
        }
        for (uint32_t k = 0; k + 2 < part.indexCount; k += 3) {
            std::array<uint32_t, 3> t{};
            for (uint32_t c = 0; c < 3; ++c)
                t[c] = base + p.mesh->indices[part.firstIndex + k + c] - lowest;
            // A mirrored piece's triangles wind the other way round; turned back, they face out.
            if (p.mirrored) std::swap(t[1], t[2]);
            out.indices.insert(out.indices.end(), t.begin(), t.end());
            if (p.castShadows && !p.twoSided) shadow.insert(shadow.end(), t.begin(), t.end());
        }
        g.indexCount = static_cast<uint32_t>(out.indices.size()) - g.firstIndex;
        out.lo = minOf(out.lo, g.lo);
        out.hi = maxOf(out.hi, g.hi);
    }
    std::erase_if(out.groups, [](const BatchGroup& g) { return g.indexCount == 0; });
    out.shadowFirst = static_cast<uint32_t>(out.indices.size());
    out.shadowCount = static_cast<uint32_t>(shadow.size());
    out.indices.insert(out.indices.end(), shadow.begin(), shadow.end());
    return out;
}

}  // namespace sd::gfx
