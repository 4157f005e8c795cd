#pragma once
// The checks a track passes before it can be test-driven or published: it has road, starts on
// road (no gap straight after the start), stays within the world's bounds and never runs into
// its own road. The start and the finish are the generator's: every track has exactly one of
// each, the finish after the last piece.
#include <string>
#include <vector>

#include "content/tracks/TrackFile.h"

namespace tracks {

struct TrackCheck {
    bool ok = false;
    std::string message;           // "Ready to drive", or the first problem
    std::vector<int> outOfBounds;  // pieces whose road leaves the world's bounds
    std::vector<int> crossing;     // pieces whose road runs into other road
    int gapAtStart = -1;           // a gap before any road
};

TrackCheck checkTrack(const Track& track);

}  // namespace tracks
