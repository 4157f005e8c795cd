#pragma once
// Where a chain of pieces runs: the road's centre line piece by piece, walked as the stunt
// level generator lays it (each piece from the end of the one before), and the checks that
// need it: the world's bounds and a road that runs into itself.
#include <span>
#include <string>
#include <vector>

#include "content/tk/StuntLevels.h"
#include "platform/core/Math.h"

namespace tracks {

// How far from the start a track may reach, across and up or down.
inline constexpr float kWorldHalfExtent = 4000.0f;
inline constexpr float kWorldHeightReach = 600.0f;

struct PieceShape {
    std::vector<sd::Vec3> points;    // the centre line from the piece's start to its end
    float yawStart = 0, yawEnd = 0;  // degrees
    float width = 12;
    bool road = false;  // lays road (a gap or a setting lays none)
};

struct TrackShape {
    std::vector<PieceShape> pieces;  // one per piece, in order
    sd::Vec3 lo, hi;                 // the box the road's centre line stays in
};

// Walks PIECES from the level's start point.
TrackShape shapeOf(std::span<const content::Segment> pieces);

// The first piece that takes the road out of the world's bounds, or -1.
int firstOutOfBounds(const TrackShape& shape);

// Pieces whose road runs into road laid by another piece (not its neighbours) at about the
// same height: a car there would hit the other road or land on it. Each such piece once, in
// order.
std::vector<int> crossingPieces(const TrackShape& shape);

}  // namespace tracks
