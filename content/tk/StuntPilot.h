#pragma once
// The playtest driver of the stunt levels: drives the loaded level of the TK gameplay scene
// along its declared route at the speeds its waypoints ask for ("WP 3 v90 nos"), holding the
// boost button where they say so, either as the steady autopilot or as a person pressing keys
// (sd::HumanPilot), until the complete or failed dialogue shows (or the timeout:
// the endless track has no end). After a respawn it picks the route up again from where the
// car was put back; on the endless track it follows the route as pieces are laid. Used by the level
// tests, the difficulty tool and anything else that needs a level played as a steady driver would.
#include <functional>

#include "platform/core/Engine.h"

namespace sd {
class PilotInput;
}

namespace content {

struct StuntRunOptions {
    bool boost = true;        // hold the boost where the route asks for it
    float speedScale = 1.0f;  // drive this much faster or slower than the route asks
    float timeout = 240;      // game seconds
    // Also end the run once the last waypoint is reached and no end screen follows within a
    // few seconds (a route with no finish of its own, as on a drift track or in the city).
    bool endAtRouteEnd = false;
    std::function<void()> eachSecond;  // called once a second of game time, for watchers
    std::function<void()> eachFrame;   // called after every frame of the run (a trace of it)
    // Drive as a person with keys (sd::HumanPilot) instead of the autopilot. Its presses go
    // to INPUT, or to the keyboard's controls and the boost button when none is given.
    bool human = false;
    sd::PilotInput* input = nullptr;
};

struct StuntRunResult {
    bool completed = false;  // the complete dialogue showed
    bool failed = false;     // the failed dialogue or the continue offer showed
    int respawns = 0;        // falls the run paid for with a respawn
    bool boosted = false;    // the boost was held at some point
    float seconds = 0;       // game time from the release of the car to the end
    int coins = 0;           // coins picked up
    int firstFall = -1;      // the route point the car was heading for when it first fell
    int stoppedAt = -1;      // the route point it was heading for when the run ended
    bool routeDone = false;  // the last waypoint was reached with no end screen after it
    bool leftPlay = false;   // the car went away with no end screen (a new scene, say)
    bool started = false;    // there was a car and a route to drive
    int keyChanges = 0;      // how often the human pilot changed the keys it held
};

// Waits out the stunt intro if it is still running, then drives. Needs the TK gameplay scene
// loaded in mode 1 or 3.
StuntRunResult driveStuntLevel(sd::Engine& engine, const StuntRunOptions& options = {});

// The screens a run ends on and the intro that holds the car, for a scene of another run
// controller (the mode scene's stunt levels).
struct StuntRunScreens {
    sd::Ref<sd::GameObject> complete, failed, offer;
    std::function<sd::GameObject*()> intro;  // shown while the intro holds the car
};
StuntRunResult driveStuntLevel(sd::Engine& engine, const StuntRunScreens& screens,
                               const StuntRunOptions& options = {});

// The runner's and the demo tour's autopilot: drives the route the loaded scenes declare,
// ending on the screens of whichever run controller is loaded (a TK stunt level, the mode
// scene, a classic level, a drift track). Without a controller it drives to the route's end.
StuntRunResult driveDeclaredRoute(sd::Engine& engine, const StuntRunOptions& options = {});

}  // namespace content
