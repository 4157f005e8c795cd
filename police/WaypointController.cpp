/*
 * Walks its object round the waypoint list. The start index is clamped into the list, then each
 * update turns toward the current target, moves on to the next one when within minDistance, and
 * takes a step. The turn uses the target held at the start of the frame, the step the one chosen
 * after the distance check.
 */
#include "police/WaypointController.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

SD_REGISTER(WaypointController)

namespace {
// Spherical interpolation from A to B by T (clamped to 0..1), the short way round.
sd::Quat slerp(sd::Quat a, sd::Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation, so flipping b picks the shorter arc.
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w}, d = -d;
    // For nearly equal rotations sin(theta) is close to 0 and the division below loses precision,
    // so a normalized linear blend replaces it.
    if (d > 0.9995f)
        return sd::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t}
            .normalized();
    const float theta = std::acos(d);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta),
                sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}
}  // namespace

void WaypointController::start() {
    lastWaypointIndex = static_cast<int>(waypoints.size()) - 1;
    if (waypoints.empty()) {
        sd::logWarning(
            sd::cat("WaypointController on ", gameObject().path(), ": no waypoints; it stays put"));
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
    // The factor is a share of the angle left: 2 * 0.02 s turns 4% of it per frame, so the turn
    // eases out.
    if (dir.length() > 1e-5f)
        t.setRotation(slerp(t.rotation(), sd::Quat::lookRotation(dir), rotationSpeed * dt));
    if (sd::distance(t.position(), target->transform().position()) <= minDistance) {
        targetWaypointIndex =
            targetWaypointIndex >= lastWaypointIndex ? 0 : targetWaypointIndex + 1;
        targetWaypoint = waypoints[targetWaypointIndex];
        if (!targetWaypoint) return;
        target = targetWaypoint.get();
    }
    const sd::Vec3 to = target->transform().position() - t.position();
    const float step = movementSpeed * dt;
    const float len = to.length();
    // At speed 5 and 0.02 s the step is 0.1, so a target 0.06 away is reached exactly, not
    // overshot. This also keeps a zero len out of the division.
    t.setPosition(len <= step ? target->transform().position() : t.position() + to * (step / len));
}
