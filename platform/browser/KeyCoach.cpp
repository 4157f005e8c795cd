/*
 * Each input phase finds the current car and the declared route, feeds them to a pilot model and
 * leaves its key choice in keys_. The pilot is built anew when the car changes and dropped when
 * car or route is missing.
 */
#include "platform/browser/KeyCoach.h"

#include <charconv>
#include <string_view>

#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"

namespace sd::browser {

std::vector<PilotWaypoint> routeWaypoints(const GameObject& route) {
    std::vector<PilotWaypoint> out;
    for (const auto& wp : route.children()) {
        PilotWaypoint p;
        p.at = wp->transform().position();
        std::string_view name = wp->name;
        // For "WP 3 v90 nos" the number is read from "90 nos" and stops at the space, giving 90.
        // Without a positive number the waypoint keeps its default speed.
        if (size_t v = name.find(" v"); v != std::string_view::npos) {
            std::string_view rest = name.substr(v + 2);
            float speed = 0;
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), speed);
            if (ec == std::errc() && speed > 0) p.speedKmh = speed;
        }
        p.boost = name.ends_with(" nos");
        out.push_back(p);
    }
    return out;
}

void KeyCoach::inputPhase() {
    CarController* car = CarController::current();
    WaypointRoute* route = WaypointRoute::declaredRoute(engine_);
    if (!car || !route) {
        pilot_.reset();
        keys_ = {};
        return;
    }
    const double now = engine_.time().time;
    const Vec3 at = car->gameObject().transform().position();
    if (!pilot_ || car_.get() != &car->gameObject()) {
        keys_ = {};
        // The pilot presses into record_, which writes straight to keys_.
        pilot_.emplace(record_);
        pilot_->follow(routeWaypoints(route->gameObject()), false);
        car_ = Ref<GameObject>(&car->gameObject());
    } else if (distance(at, lastPosition_) > 8.0f) {
        pilot_->resumeNear(at);  // put back after a fall
    }
    // Stored in each phase that has a car, so the jump test above compares neighbouring phases.
    lastPosition_ = at;
    const Rigidbody* body = car->rigidbody();
    if (body && body->isKinematic())
        pilot_->letGo(now);  // held by the intro or a respawn
    else
        pilot_->drive(now, viewOf(*car));
}

}  // namespace sd::browser
