/*
 * Lays the pieces out with shapeOf, collects the problem pieces by 0-based index, then picks one
 * message. The lists are filled even when another problem supplies the message, so a caller can
 * mark all of the listed pieces at once.
 */
#include "content/tracks/TrackCheck.h"

#include <cmath>

#include "content/tracks/TrackGeometry.h"
#include "platform/base/Log.h"

namespace tracks {

TrackCheck checkTrack(const Track& track) {
    TrackCheck c;
    const TrackShape shape = shapeOf(track.pieces);
    bool road = false;
    for (size_t i = 0; i < shape.pieces.size(); ++i) {
        const PieceShape& p = shape.pieces[i];
        // Only the first G or T met before any road is recorded; other roadless pieces may come
        // first without counting as a gap.
        if (!road && !p.road && (track.pieces[i].kind == 'G' || track.pieces[i].kind == 'T') &&
            c.gapAtStart < 0)
            c.gapAtStart = static_cast<int>(i);
        road = road || p.road;
        for (const sd::Vec3& at : p.points)
            if (!std::isfinite(at.x) || std::abs(at.x) > kWorldHalfExtent ||
                std::abs(at.z) > kWorldHalfExtent ||
                std::abs(at.y - content::kSkyHeight) > kWorldHeightReach) {
                c.outOfBounds.push_back(static_cast<int>(i));
                // One point outside is enough, and stopping here lists the piece once.
                break;
            }
    }
    c.crossing = crossingPieces(shape);
    // The order decides which problem is reported when several apply.
    if (!road)
        c.message = "Add some road: the track has none";
    else if (track.pieces.size() > kMaxPieces)
        c.message = sd::cat("Too many pieces (at most ", kMaxPieces, ")");
    else if (c.gapAtStart >= 0)
        c.message = "The track starts with a gap: put road first";
    else if (!c.outOfBounds.empty())
        c.message = sd::cat("Piece ", c.outOfBounds.front() + 1, " leaves the world");
    else if (!c.crossing.empty())
        c.message = sd::cat("Piece ", c.crossing.front() + 1, " runs into the road");
    else {
        c.ok = true;
        c.message = "Ready to drive";
    }
    return c;
}

}  // namespace tracks
