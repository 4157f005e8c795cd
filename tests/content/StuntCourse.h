#pragma once
// A short stunt course built on its own in the loaded TK gameplay scene, far from the level the
// scene plays: a recipe of road words (content/tk/StuntLevels.h), for tests that drive the
// car over one special piece.
#include <cmath>
#include <string_view>
#include <vector>

#include "content/tk/StuntLevels.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

namespace stunttest {

inline const sd::Vec3 kCourseAt{3000, 0, 0};

// Builds RECIPE as a level template in the active scene and lays a copy of it at kCourseAt.
inline sd::GameObject& buildCourse(sd::Engine& engine, std::string_view recipe) {
    sd::GameObject& tmpl = content::buildStuntLevel(*engine.activeScene(), 40, recipe, false, {});
    return engine.instantiate(tmpl, kCourseAt, sd::Quat::identity());
}

// Puts CAR on COURSE's start AHEAD metres on, heading SLANT degrees right of the road at KMH.
inline void launchOnCourse(sd::CarController& car, sd::GameObject& course, float kmh,
                           float ahead = 0, float slant = 0) {
    const sd::Vec3 start = course.child(0)->transform().position() + sd::Vec3{0, 0, ahead};
    const sd::Vec3 dir{std::sin(slant * sd::kDeg2Rad), 0, std::cos(slant * sd::kDeg2Rad)};
    car.placeAt(start, sd::Quat::lookRotation(dir));
    car.rigidbody()->setVelocity(dir * (kmh / 3.6f));
}

// Sets the autopilot driving COURSE's own route at KMH from the car's place on.
inline sd::WaypointAutopilot& autopilotOnCourse(sd::CarController& car, sd::GameObject& course,
                                                float kmh) {
    auto& pilot = car.gameObject().addComponent<sd::WaypointAutopilot>();
    std::vector<sd::Vec3> points;
    const float from = car.transform().position().z + 15;
    for (auto& wp : course.findChild("Route")->children())
        if (wp->transform().position().z > from) points.push_back(wp->transform().position());
    pilot.follow(points, false);
    pilot.targetSpeed = kmh;
    return pilot;
}

}  // namespace stunttest
