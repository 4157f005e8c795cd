/*
 * Bakes placed mesh pieces into one world-space vertex and index list, then picks from it the
 * index ranges a frame draws. mergePieces sorts the pieces so that those drawn alike lie side by
 * side, copies their vertices and records where their triangles went. Its index list holds the
 * groups' full triangles first, then the shadow casters' copies, then the far meshes. appendPieces
 * later reads those recorded ranges, so the piece list and the detail list must keep the same
 * sorted order, which is not the caller's input order.
 */
#include "platform/window/StaticBatch.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "platform/window/AmbientOcclusion.h"

namespace sd::gfx {

// The limits belong to the class above: a radius of 1.9 gives 0, exactly 2 gives 1 and exactly 8
// gives 2.
int sizeClassOf(float radius) {
    return radius < kSmallPieceRadius ? 0 : radius < kMiddlePieceRadius ? 1 : 2;
}

namespace {

Vec3 minOf(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 maxOf(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// N is column-major, so n[0], n[3] and n[6] form the first row. The result has unit length because
// mergePieces afterwards stores the occlusion in that length.
Vec3 turnNormal(const std::array<float, 9>& n, Vec3 v) {
    return Vec3{n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                n[2] * v.x + n[5] * v.y + n[8] * v.z}
        .normalized();
}

}  // namespace

MergedBatch mergePieces(std::span<const BatchPiece> pieces) {
    MergedBatch out;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Inside-out bounds, so the first point sets both corners. They stay infinite when nothing is
    // merged.
    out.lo = {inf, inf, inf};
    out.hi = {-inf, -inf, -inf};
    // The pieces in group order; each piece's vertices once, its triangles where its group is.
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](size_t i) {
        const BatchPiece& p = pieces[i];
        return std::make_tuple(p.look, p.twoSided, sizeClassOf(p.radius));
    };
    // Stable, so pieces with equal keys keep their input order and the first usable one gives its
    // group the material.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    // Gathered apart from the main list, since adding them there would break up the groups'
    // contiguous ranges.
    std::vector<uint32_t> shadow, far;
    std::tuple<int, bool, int> groupKey;
    // Copies the vertices PART of MESH uses, placed by P, to the batch's end and appends its
    // triangles to INTO (and, for a shadow caster, to SHADOW); grows LO..HI over them.
    auto place = [&](const BatchPiece& p, const MeshData& mesh, const MeshPart& part,
                     std::vector<uint32_t>& into, bool shadows, Vec3& lo, Vec3& hi) {
        if (part.indexCount == 0) return;
        // An index v becomes base + v - lowest: with 100 vertices already merged and a part using
        // 10 to 14, vertex 12 becomes 102.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        uint32_t lowest = std::numeric_limits<uint32_t>::max(), highest = 0;
        for (uint32_t k = 0; k < part.indexCount; ++k) {
            uint32_t v = mesh.indices[part.firstIndex + k];
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        float footY = std::numeric_limits<float>::infinity(), topY = -footY;
        // The whole span from lowest to highest is copied, including vertices in it that the part
        // skips, so that one offset renumbers them all.
        for (uint32_t v = lowest; v <= highest; ++v) {
            const MeshVertex& src = mesh.vertices[v];
            Vec3 w = p.model.transformPoint(src.position);
            out.vertices.push_back({w, turnNormal(p.normal, src.normal)});
            lo = minOf(lo, w);
            hi = maxOf(hi, w);
            footY = std::min(footY, w.y);
            topY = std::max(topY, w.y);
        }
        // The sky light each vertex gets, as its normal's length.
        for (size_t v = base; v < out.vertices.size(); ++v) {
            MeshVertex& mv = out.vertices[v];
            // Occlusion goes by the height above the piece's own foot and by its full height,
            // which is why this waits until all its vertices are placed. The normal still has unit
            // length when its y is read here.
            mv.normal = mv.normal * bakedOcclusion(mv.position.y - footY, topY - footY, mv.normal.y);
        }
        // An incomplete triangle at the end is dropped: 7 indices give two triangles.
        for (uint32_t k = 0; k + 2 < part.indexCount; k += 3) {
            std::array<uint32_t, 3> t{};
            for (uint32_t c = 0; c < 3; ++c)
                t[c] = base + mesh.indices[part.firstIndex + k + c] - lowest;
            // A mirrored piece's triangles wind the other way round; turned back, they face out.
            if (p.mirrored) std::swap(t[1], t[2]);
            into.insert(into.end(), t.begin(), t.end());
            // Shadow triangles reuse the vertices just copied; just the indices are stored twice.
            if (shadows) shadow.insert(shadow.end(), t.begin(), t.end());
        }
    };
    // Far ranges are numbered from the far list's start until they are moved behind the rest.
    std::vector<size_t> farOf;
    for (size_t i : order) {
        const BatchPiece& p = pieces[i];
        if (!p.mesh || p.part >= p.mesh->parts.size()) continue;
        const MeshPart& part = p.mesh->parts[p.part];
        // Sorting put equal keys together, so a changed key means a new group and no key gets two.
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
        // This leaves after the group was opened, so a group can end up empty; those are removed
        // after the loop.
        if (part.indexCount == 0) continue;
        g.largestRadius = std::max(g.largestRadius, p.radius);
        // Only the vertices this part uses are copied, renumbered from the batch's end.
        PieceRange range;
        range.centre = p.centre;
        range.radius = p.radius;
        range.firstIndex = static_cast<uint32_t>(out.indices.size());
        place(p, *p.mesh, part, out.indices, p.castShadows && !p.twoSided, g.lo, g.hi);
        range.indexCount = static_cast<uint32_t>(out.indices.size()) - range.firstIndex;
        if (p.farMesh && p.part < p.farMesh->parts.size()) {
            // Copies of the bounds, discarded afterwards: the far mesh does not widen the group's
            // box.
            Vec3 lo = g.lo, hi = g.hi;
            range.farFirst = static_cast<uint32_t>(far.size());
            place(p, *p.farMesh, p.farMesh->parts[p.part], far, false, lo, hi);
            range.farCount = static_cast<uint32_t>(far.size()) - range.farFirst;
        }
        // Taken before the push below, so this is the index the piece is about to get.
        if (range.farCount > 0) farOf.push_back(out.pieces.size());
        if (g.pieceCount++ == 0) g.firstPiece = static_cast<uint32_t>(out.pieces.size());
        out.pieces.push_back(range);
        g.indexCount = static_cast<uint32_t>(out.indices.size()) - g.firstIndex;
        out.lo = minOf(out.lo, g.lo);
        out.hi = maxOf(out.hi, g.hi);
        if (p.occluder) {
            // The corners of the model's unit cube, one bit of c per axis: c = 5 gives (0.5, -0.5,
            // 0.5) before the transform.
            std::array<Vec3, 8> box;
            for (int c = 0; c < 8; ++c)
                box[static_cast<size_t>(c)] = p.model.transformPoint(
                    {c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
            out.occluders.push_back(box);
        }
    }
    // Removing groups leaves the others valid, as their index and piece ranges count from the
    // start of the whole lists.
    std::erase_if(out.groups, [](const BatchGroup& g) { return g.indexCount == 0; });
    out.shadowFirst = static_cast<uint32_t>(out.indices.size());
    out.shadowCount = static_cast<uint32_t>(shadow.size());
    out.indices.insert(out.indices.end(), shadow.begin(), shadow.end());
    const uint32_t farStart = static_cast<uint32_t>(out.indices.size());
    out.indices.insert(out.indices.end(), far.begin(), far.end());
    // With 900 group indices and 300 shadow ones the far list starts at 1200, so a farFirst of 60
    // becomes 1260.
    for (size_t i : farOf) out.pieces[i].farFirst += farStart;
    return out;
}

// OUT is added to, not cleared, so several groups can be gathered into one list.
size_t appendPieces(const BatchGroup& group, std::span<const PieceRange> pieces,
                    std::span<const PieceDetail> detail, std::span<const uint32_t> indices,
                    std::vector<uint32_t>& out) {
    const size_t before = out.size();
    uint32_t runFirst = 0, runCount = 0;
    // Copies the pending run and empties it; a count of zero means none is pending.
    auto flush = [&] {
        if (runCount == 0) return;
        out.insert(out.end(), indices.begin() + runFirst, indices.begin() + runFirst + runCount);
        runCount = 0;
    };
    // Pieces beyond the end of either list are not drawn.
    const size_t end = std::min<size_t>(group.firstPiece + group.pieceCount, pieces.size());
    for (size_t i = group.firstPiece; i < end && i < detail.size(); ++i) {
        const PieceRange& r = pieces[i];
        if (detail[i] == PieceDetail::Hidden) continue;
        const bool far = detail[i] == PieceDetail::Far && r.farCount > 0;
        const uint32_t first = far ? r.farFirst : r.firstIndex,
                       count = far ? r.farCount : r.indexCount;
        if (first + count > indices.size()) continue;
        // Ranges 0 to 29 and 30 to 59 become one copy of 60 indices. A hidden piece between two
        // others leaves a gap, which starts a new run.
        if (runCount > 0 && runFirst + runCount == first) {
            runCount += count;
            continue;
        }
        flush();
        runFirst = first;
        runCount = count;
    }
    // The last run is still pending when the loop ends.
    flush();
    return out.size() - before;
}

}  // namespace sd::gfx
