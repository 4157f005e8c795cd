#pragma once
// The mode family's cars: the five player cars (index = "selectedCar"), their show models on
// the menu's turntable, the police car and the thief's getaway car.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/look/Material.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

struct ModeCarLook {
    std::string name;
    float length, width, height;  // metres
    float mass;                   // kg
    float topSpeed;               // km/h
    int price;                    // "GoldAmount"
    int style = 0;                // body style: 0 hatch, 1 coupe, 2 muscle, 3 rally, 4 supercar,
                                  // 5 police, 6 saloon
};

const std::vector<ModeCarLook>& modeCarRoster();

// The paint every player car (and every show model) wears as its first material: one shared
// material, so painting one paints the car whichever is chosen.
sd::MaterialPtr playerPaint();

// A car's looks (body with its paint as the first material, glass, four wheels, lights) under
// PARENT, without physics.
sd::GameObject& buildCarLooks(sd::Scene& s, sd::GameObject& parent, const ModeCarLook& look,
                              sd::MaterialPtr paint);

// Player car INDEX, a drivable scene object tagged "Player" (inactive until chosen).
sd::GameObject& buildModePlayerCar(sd::Scene& s, int index, sd::MaterialPtr paint);

}  // namespace content
