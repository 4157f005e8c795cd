#pragma once
// The free-roam city of the mode scene: a grid of streets with junctions round blocks of
// buildings, a park with a lake, street lights that fall when hit, ramps, and the places the
// gameplay needs (start, police posts, the thief's route, traffic loops, mission spots).
#include <vector>

#include "platform/core/Math.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

struct City {
    sd::GameObject* root = nullptr;   // the whole environment (hidden in stunt mode)
    sd::GameObject* start = nullptr;  // the player's start pose
    std::vector<sd::GameObject*> policePosts;
    std::vector<sd::GameObject*> thiefRoute;   // waypoints of the thief's loop
    std::vector<sd::GameObject*> thiefStarts;  // spawn points on that loop
    std::vector<sd::Vec3> trafficLoop;         // clockwise loop on the right-hand lane
    sd::Vec3 missionSpot;                      // where the mission circle stands
    std::vector<sd::Vec3> speedCameraSpots;    // on long straights, facing along the road
    std::vector<float> speedCameraYaw;
};

// Street grid: lines every kBlock metres from -kHalf to kHalf on both axes.
constexpr float kBlock = 120;
constexpr float kHalf = 240;
constexpr float kRoadWidth = 16;

City buildCity(sd::Scene& s);

}  // namespace content
