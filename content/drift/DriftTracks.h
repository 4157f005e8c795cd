#pragma once
// The three drift tracks A, B and C: closed courses on a harbour pier in the sea, walled in by
// barriers, with 19 gates in driving order, a finish line that counts after the whole chain,
// an open quay stretch where a wide slide ends in the water, and a route for playtests.
#include <vector>

#include "platform/core/Math.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

// A track's centre line on the ground plane (x, z), closed (the last point joins the first),
// starting on the finish line; and the road's half width.
struct DriftTrackPath {
    const char* name;  // the template's name, "DriftTrack A" ...
    std::vector<sd::Vec2> centre;
    float halfWidth;
};

// The centre lines of tracks A, B and C.
const std::vector<DriftTrackPath>& driftTrackPaths();

// Builds drift track INDEX (0 = A) as a template: child 0 is the start point. The template
// carries the gate chain, the drift handling and every piece of the course.
sd::GameObject& buildDriftTrack(sd::Scene& s, int index);

}  // namespace content
