#pragma once
// The ten cars of the TK screens (indices 0 to 9 of the garage's roster), as templates.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

struct CarLook {
    std::string name;
    sd::Color paint;
    float length;    // metres
    float width;
    float height;
    float mass;      // kg
    float topSpeed;  // km/h
};

// The roster, index = "carnum".
const std::vector<CarLook>& tkCarRoster();

// Builds car template INDEX: tagged "Player", with the car, its body, an animation, the child
// "All Audio Sources" and trail objects tagged "trials" and "trails". EXTRA adds the gameplay
// components (the car's trigger handler and ramp watcher) that live in the game's libraries.
sd::GameObject& buildCarTemplate(sd::Scene& scene, int index, const std::function<void(sd::GameObject&)>& extra);

}  // namespace content
