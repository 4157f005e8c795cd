#pragma once
// One-call helpers for the scenario runner's driving commands. Each acts on the package's
// current car and runs the engine's frames itself where the command waits.
#include <optional>
#include <string_view>

#include "platform/car/CarComponents.h"

namespace sd::car {

// `drive THROTTLE STEER SECONDS [handbrake]`: holds the input for SECONDS of game time and
// runs frames until it has been applied (a negative throttle brakes, then reverses). False
// when there is no current car or SECONDS is not positive. The input counts as key presses
// (digital steering).
bool drive(Engine& engine, float throttle, float steer, float seconds, bool handbrake = false);

struct AutopilotResult {
    bool started = false;   // a car and a route with waypoints were found
    bool finished = false;  // the last waypoint was reached before the timeout
    bool leftPlay = false;  // the game took the car away first (hidden at a finish, a new scene)
    float seconds = 0;      // game time driven
};
// `autopilot [PATH] [TIMEOUT]`: drives the current car along the children of the object at
// PATH (empty: the route the loaded scenes declare) until the last waypoint or TIMEOUT game
// seconds.
AutopilotResult autopilot(Engine& engine, std::string_view path, float timeoutSeconds,
                          float speedKmh = 60);

// `teleport PATH X Y Z [YAW]`: places the object (at rest, if it has a body); YAW in degrees
// about the vertical, the current rotation when absent. False when PATH finds nothing.
bool teleport(Engine& engine, std::string_view path, Vec3 position, std::optional<float> yawDeg);

// The current car's speed in km/h; empty without a current car.
std::optional<float> currentSpeedKmh();

// `expect speed OP N`: OP is ">=", "<=", ">" or "<"; empty for any other OP.
std::optional<bool> compareSpeed(float speedKmh, std::string_view op, float n);

}  // namespace sd::car
