#pragma once
// The car package's components: the drivable car, the global car settings with the raw
// controls of the phone and keyboard, the on-screen gas pedal, a route of waypoints, and two
// input sources (a scripted driver and a waypoint autopilot).
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/car/Handling.h"
#include "platform/car/Vehicle.h"
#include "platform/physics/Components.h"
#include "platform/ui/PointerHandler.h"

namespace sd {

class CarController;

// Device controls as the window and the on-screen UI leave them for the frame.
struct RawCarControls {
    // Keyboard and gamepad (always read).
    float keyThrottle = 0, keyBrake = 0, keySteer = 0;
    bool keyHandbrake = false;
    bool keySteerDigital = true;  // keySteer is from keys or a d-pad (false: an analog stick)
    // On-screen buttons.
    bool brakeButton = false, leftButton = false, rightButton = false, handbrakeButton = false;
    float tilt = 0;   // device tilt as a share of full lock, -1..1
    float wheel = 0;  // on-screen steering wheel, -1..1
    Vec2 joystick;    // on-screen joystick: x steers, +y throttle, -y brake
    // The automatic throttle: the car drives itself up to kAutoThrottleKmh and holds it
    // unless a brake is held; the gas pedal (or a key) asks for more. The window sets it while
    // the mouse drives, whose one pointer cannot hold the gas pedal and steer at once.
    bool autoThrottle = false;
    static constexpr float kAutoThrottleKmh = 70;
};

// Turns raw controls into car input under MODE; GASHELD is the on-screen gas pedal, SPEEDKMH
// the car's speed (for the automatic throttle).
car::DriverInput mobileInput(car::MobileControl mode, const RawCarControls& raw, bool gasHeld,
                             float speedKmh = 0);

class GasPedal;

// Gives a car object what every car needs and the scene did not give it: a body with LAYOUT's
// mass and centre of mass, and a chassis box when it has no collider (CHASSIS set).
void ensureCarBody(GameObject& car, const car::VehicleLayout& layout, bool chassis);

// Per-engine state of the car package: the global settings, the raw controls, the gas pedals
// on screen and the current car (the one enabled last).
class CarSystem {
  public:
    explicit CarSystem(Engine&) {}

    car::CarSettings settings;
    RawCarControls controls;
    // The automatic throttle for a player driving with the mouse (on unless switched off);
    // keys and pads always drive their own throttle.
    bool mouseAutoThrottle = true;
    // Screen pixels across the on-screen steering wheel while it shows (0: none): a drag of
    // that length turns it to full lock.
    float wheelSpanPixels = 0;

    CarController* currentCar() const { return current_.get(); }
    bool gasHeld() const;

  private:
    friend class CarController;
    friend class GasPedal;
    Ref<CarController> current_;
    std::vector<Ref<GasPedal>> pedals_;
};

// The on-screen gas pedal: while `pressed` the current car gets full throttle. A pointer
// holding it down presses it.
class GasPedal : public Behaviour, public PointerHandler {
    SD_COMPONENT(GasPedal, Behaviour)
  public:
    bool pressed = false;
    void onEnable() override;
    void onDisable() override;
    void onPointerDown() override { pressed = true; }
    void onPointerUp() override { pressed = false; }
    static void describe(Describe<GasPedal>& d);
};

// The drivable car. Needs a Rigidbody on its object (one is added if missing) and gets a box
// collider of the chassis if it has no collider. Driver input comes from an input source on
// the car while one drives (scripted driver, autopilot), otherwise from the device controls.
// With the engine off, control off or the component disabled the car takes no driver input
// but keeps its wheels: it rolls out and can be pushed.
class CarController : public Behaviour {
    SD_COMPONENT(CarController, Behaviour)
  public:
    CarController() = default;
    CarController(const CarController& o);
    ~CarController() override;

    float maxspeed = 180;  // km/h
    bool engineRunning = true;
    bool canControl = true;
    // Driver input of the coming fixed step (input sources and device controls write these).
    float throttleInput = 0, brakeInput = 0, steerInput = 0;
    bool handbrakeInput = false;
    bool digitalSteerInput = false;  // steerInput is on/off (keys, buttons), not analog
    float speed = 0;  // km/h, refreshed every fixed step
    car::VehicleLayout layout;

    // The package's current car: the car enabled last (null when it is gone).
    static CarController* current();

    float speedKmh() const;
    void boost();
    car::Vehicle* vehicle() { return vehicle_.get(); }
    Rigidbody* rigidbody() const;
    // Puts the car at POS facing YAW degrees, at rest (used by respawns and scenarios).
    void placeAt(Vec3 pos, Quat rot);

    // Input sources claim the car while they drive.
    void claimInput(Behaviour& source) { source_ = Ref<Behaviour>(&source); }
    void releaseInput(Behaviour& source);
    bool driven() const { return static_cast<bool>(source_); }
    // What the physics read as the driver's input since the last call (once per step it
    // simulates the car), and forgets it; none when it read nothing. A replay keeps this: the
    // fields can change after the read (a finish disables the car, zeroing them).
    std::optional<car::DriverInput> takeAppliedInput() { return std::exchange(applied_, std::nullopt); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;
    static void describe(Describe<CarController>& d);

  private:
    void ensureVehicle();
    car::DriverInput currentInput() const;

    std::unique_ptr<car::Vehicle> vehicle_;
    mutable Ref<Rigidbody> body_;  // the object's body, once found (asked many times a frame)
    Ref<Behaviour> source_;
    std::optional<car::DriverInput> applied_;
};

// An ordered list of waypoints: the positions of the route object's children. The level or
// track marks the route of its playtests and demo tour with `declared`.
class WaypointRoute : public Behaviour {
    SD_COMPONENT(WaypointRoute, Behaviour)
  public:
    bool loop = true;
    bool declared = false;
    std::vector<Vec3> points() const;
    // The route the loaded scenes declare (the first declared one, else the first route).
    static WaypointRoute* declaredRoute(Engine& engine);
    static void describe(Describe<WaypointRoute>& d);
};

// Steering and pedal values that bring a car at POSE moving at SPEEDKMH towards TARGET at
// about CRUISEKMH, slowing for sharp turns.
car::DriverInput steerTowards(Vec3 position, Quat rotation, float speedKmh, Vec3 target,
                              float cruiseKmh, float fullLockDeg = 30.0f);

// Drives its car with queued (input, seconds) segments, in game time.
class ScriptedDriver : public Behaviour {
    SD_COMPONENT(ScriptedDriver, Behaviour)
  public:
    void hold(const car::DriverInput& input, float seconds);
    void clear();
    bool busy() const { return !queue_.empty(); }
    void fixedUpdate() override;
    void onDisable() override;
    static void describe(Describe<ScriptedDriver>&) {}

  private:
    struct Segment {
        car::DriverInput input;
        float left;
    };
    std::deque<Segment> queue_;
};

// Drives its car along waypoints at a target speed; `finished` once the last is reached (a
// looping autopilot never finishes).
class WaypointAutopilot : public Behaviour {
    SD_COMPONENT(WaypointAutopilot, Behaviour)
  public:
    std::vector<Vec3> waypoints;
    float targetSpeed = 60;  // km/h
    float arriveRadius = 6;
    bool loop = false;
    int next = 0;
    bool finished = false;

    void follow(std::vector<Vec3> points, bool loopRoute);
    void fixedUpdate() override;
    void onDisable() override;
    static void describe(Describe<WaypointAutopilot>& d);

  private:
    CarController* car();
    Ref<CarController> car_;  // the car on this object, found once
};

}  // namespace sd
