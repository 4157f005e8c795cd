#pragma once
// Moves its object along a loop of waypoints at a fixed speed, turning smoothly toward the
// point it heads for (scripted movers such as the thief's getaway car).
#include <vector>

#include "platform/core/Engine.h"

class WaypointController : public sd::Behaviour {
    SD_COMPONENT(WaypointController, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> waypoints;
    int targetWaypointIndex = 0;

    void start() override;
    void update() override;

    static void describe(sd::Describe<WaypointController>& d) {
        d.field("waypoints", &WaypointController::waypoints)
            .field("targetWaypoint", &WaypointController::targetWaypoint)
            .field("targetWaypointIndex", &WaypointController::targetWaypointIndex)
            .field("lastWaypointIndex", &WaypointController::lastWaypointIndex);
    }

  private:
    sd::Ref<sd::GameObject> targetWaypoint;
    float minDistance = 0.1f;
    int lastWaypointIndex = 0;
    float movementSpeed = 5;
    float rotationSpeed = 2;
};
