#pragma once
// Traffic cars and their spawner. A traffic car carries four switchable driving components:
// SimpleCar (its wheels and engine), AntiRollBar, TrafficAI (speed and steering towards the
// next waypoint, braking for what is ahead) and TrafficNavigation (which waypoint is next).
// With them on it follows its route at cruise speed; with them off it is a loose body.
#include <memory>
#include <vector>

#include "platform/car/CarComponents.h"

namespace sd {

class AntiRollBar;

class SimpleCar : public Behaviour {
    SD_COMPONENT(SimpleCar, Behaviour)
  public:
    SimpleCar() = default;
    SimpleCar(const SimpleCar& o) : Behaviour(o), layout(o.layout), topSpeed(o.topSpeed) {}
    ~SimpleCar() override;

    car::VehicleLayout layout;
    float topSpeed = 90;  // km/h
    // Written by the traffic AI every fixed step.
    float throttle = 0, brake = 0, steer = 0;

    car::Vehicle* vehicle() { return vehicle_.get(); }
    float speedKmh() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(Describe<SimpleCar>& d);

  private:
    std::unique_ptr<car::Vehicle> vehicle_;
    Ref<Rigidbody> body_;  // cached at awake
    Ref<AntiRollBar> antiRoll_;
};

class AntiRollBar : public Behaviour {
    SD_COMPONENT(AntiRollBar, Behaviour)
  public:
    float antiRoll = 6000;  // newtons per unit of travel difference
    static void describe(Describe<AntiRollBar>& d) { d.field("antiRoll", &AntiRollBar::antiRoll); }
};

class TrafficNavigation : public Behaviour {
    SD_COMPONENT(TrafficNavigation, Behaviour)
  public:
    Ref<WaypointRoute> route;
    int current = 0;
    float arriveRadius = 6;

    // The waypoint being driven to; false without a route.
    bool target(Vec3& out) const;
    void fixedUpdate() override;
    static void describe(Describe<TrafficNavigation>& d);
};

class TrafficAI : public Behaviour {
    SD_COMPONENT(TrafficAI, Behaviour)
  public:
    float cruiseSpeed = 50;  // km/h
    float lookAhead = 10;    // metres checked in front for obstacles
    void start() override;
    void fixedUpdate() override;
    void onDisable() override;
    static void describe(Describe<TrafficAI>& d);

  private:
    // The road ahead is probed every few steps (staggered between cars); the last reading
    // holds in between.
    static constexpr int kProbeEvery = 4;
    int probePhase_ = 0;
    float clearShare_ = 1;  // free distance ahead as a share of lookAhead
    Ref<SimpleCar> car_;    // cached at start
    Ref<TrafficNavigation> nav_;
};

// Switches the four driving components of a traffic car together.
void setTrafficDriving(GameObject& car, bool on);

// Keeps `count` copies of `carTemplate` on `route` and recycles the ones that fall more than
// `recycleDistance` behind the player (the current car unless `player` is set): a recycled
// car is deactivated, put on a waypoint ahead of the player and activated again.
class TrafficSpawner : public Behaviour {
    SD_COMPONENT(TrafficSpawner, Behaviour)
  public:
    Ref<GameObject> carTemplate;
    Ref<WaypointRoute> route;
    Ref<GameObject> player;
    int count = 10;
    float recycleDistance = 150;
    int aheadWaypoints = 4;  // how far ahead of the player a recycled car reappears

    const std::vector<Ref<GameObject>>& cars() const { return cars_; }
    int recycled() const { return recycled_; }

    void start() override;
    void update() override;
    static void describe(Describe<TrafficSpawner>& d);

  private:
    void place(GameObject& car, const std::vector<Vec3>& points, int index);
    std::vector<Ref<GameObject>> cars_;
    int recycled_ = 0;
};

// A traffic car template: body, chassis box and the four driving components.
GameObject& makeTrafficCar(Scene& scene, const std::string& name, bool asTemplate);

}  // namespace sd
