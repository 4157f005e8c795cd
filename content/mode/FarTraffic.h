#pragma once
// Traffic far from everything that could see or touch it runs cheaply. A traffic car farther
// than sleepDistance from every watcher (the player's car, the police, the thief) leaves the
// physics simulation: its wheels, driver, navigation and body are switched off and the car is
// moved along its route at its cruise speed, turning through the corners and keeping its distance
// to the car ahead as its driver would. Once a watcher comes within wakeDistance, or a driving
// traffic car comes close, it drives for real again at the speed it had. Nobody close enough to
// tell the difference sees a sleeping car, and the scene stays deterministic: both switches happen
// on fixed steps, from positions alone.
#include <vector>

#include "platform/core/Engine.h"

namespace sd {
class AntiRollBar;
class Collider;
class Rigidbody;
class SimpleCar;
class TrafficAI;
class TrafficNavigation;
class TrafficSpawner;
}  // namespace sd

namespace content {

class FarTraffic : public sd::Behaviour {
    SD_COMPONENT(FarTraffic, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::TrafficSpawner>> spawners;
    float wakeDistance = 150;   // metres
    float sleepDistance = 180;  // metres; larger than wakeDistance, so cars do not flicker
    float turnRadius = 10;      // metres, of a sleeping car's turns
    float trafficWake = 30;     // a driving traffic car this close wakes a sleeping one

    int sleeping() const;

    void fixedUpdate() override;
    static void describe(sd::Describe<FarTraffic>& d);

  private:
    // A car and its parts, found once (a car's components stay with it).
    struct Car {
        sd::Ref<sd::GameObject> go;
        sd::Ref<sd::Rigidbody> body;
        sd::Ref<sd::Collider> chassis;
        sd::Ref<sd::SimpleCar> wheels;
        sd::Ref<sd::AntiRollBar> antiRoll;
        sd::Ref<sd::TrafficAI> driver;
        sd::Ref<sd::TrafficNavigation> nav;
        bool asleep = false;
        float speed = 0;        // metres per second along its heading, while asleep
        float clearShare = 1;   // free road ahead as a share of its driver's look-ahead
        std::size_t route = 0;  // its spawner's entry in routes_
        float yaw = 0;          // heading while asleep, radians about the vertical
        sd::Vec3 placed;        // where it was last put, to notice a move by someone else
    };
    static constexpr int kDecideEvery = 5;  // fixed steps between the sleep and wake checks
    void collect();
    void decide();
    bool sleep(Car& c);
    void wake(Car& c);
    void drive(Car& c, float dt);
    std::vector<Car> cars_;
    std::vector<std::vector<sd::Vec3>> routes_;      // each spawner's route points
    std::vector<sd::Ref<sd::GameObject>> watchers_;  // besides the player's car
    int step_ = 0;
};

}  // namespace content
