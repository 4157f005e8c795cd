#pragma once
// The classic family's cars: six templates that differ in size, weight, top speed and
// suspension, each with its shop record (stat bars and price in "Cash").
#include <functional>
#include <string>
#include <vector>

#include "content/models/Models.h"
#include "platform/core/Math.h"
#include "play/CarStats.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content::classic {

struct ClassicCar {
    std::string name;
    sd::Color paint;
    sd::Color trim;  // rims and spoiler
    float length, width, height;  // metres
    float mass;                   // kg
    float topSpeed;               // km/h
    float suspensionStiffness;
    float wheelRadius;
    bool spoiler;
    int price;  // "Cash"
    models::CarStyle style;  // the body's silhouette (length and width come from above)
};

const std::vector<ClassicCar>& classicCarRoster();

// Builds the template of car INDEX, tagged "Player"; EXTRA adds what the scene needs on it
// (the level scenes their trigger handler, the shop its display set-up).
sd::GameObject& buildClassicCar(sd::Scene& scene, int index, const std::function<void(sd::GameObject&)>& extra);

// The shop record of car INDEX for the template TEMPLATE: bars from the car's figures.
CarStats classicCarStats(int index, sd::GameObject& carTemplate);

// Every car of the roster as templates with their records, in roster order.
std::vector<CarStats> buildClassicRoster(sd::Scene& scene, const std::function<void(sd::GameObject&)>& extra);

}  // namespace content::classic
