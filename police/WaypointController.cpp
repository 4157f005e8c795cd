#include "police/WaypointController.h"

#include <algorithm>

#include "platform/base/Log.h"

#include <cmath>

SD_REGISTER(WaypointController)

void WaypointController::start() {
    lastWaypointIndex = static_cast<int>(waypoints.size()) - 1;
    if (waypoints.empty()) {
        sd::logWarning(sd::cat("WaypointController on ", gameObject().path(), ": no waypoints; it stays put"));
        return;
    }
    targetWaypointIndex = std::clamp(targetWaypointIndex, 0, lastWaypointIndex);
    targetWaypoint = waypoints[targetWaypointIndex];
}

void WaypointController::update() {
    sd::GameObject* target = targetWaypoint.get();
    if (!target) return;
    const float dt = engine().time().deltaTime;
    sd::Transform& t = transform();
    const sd::Vec3 dir = target->transform().position() - t.position();
    if (dir.length() > 1e-5f)
        t.setRotation(sd::slerp(t.rotation(), sd::Quat::lookRotation(dir), rotationSpeed * dt));
    if (sd::distance(t.position(), target->transform().position()) <= minDistance) {
        targetWaypointIndex = targetWaypointIndex >= lastWaypointIndex ? 0 : targetWaypointIndex + 1;
        targetWaypoint = waypoints[targetWaypointIndex];
        if (!targetWaypoint) return;
        target = targetWaypoint.get();
    }
    const sd::Vec3 to = target->transform().position() - t.position();
    const float step = movementSpeed * dt;
    const float len = to.length();
    t.setPosition(len <= step ? target->transform().position() : t.position() + to * (step / len));
}
