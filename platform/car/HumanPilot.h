#pragma once
// A model of a person driving a car with keys, for playtests that ask "can a player finish
// this?" rather than "can a perfect machine finish this?".
//
// It sees what a player sees: where the car is against the road ahead (its offset from the
// road's middle, its heading against the road's direction, the bend coming up) and the
// speedometer. It reacts late: what it acts on is what the car did `reactionSeconds` ago. It
// presses keys only: steering left, right or straight, throttle, brake and boost on or off,
// and changes what it holds at most once every `keyInterval` seconds. A gentle bend it takes
// as a person does on keys: by how often and how long it taps. It slows for the bends it sees
// coming (but not for what lies beyond a ramp's lip) and lets go of the steering in the air.
//
// The road it follows is a route of points, each with the speed to drive at on the stretch
// leading to it and whether to hold the boost there. What it presses goes to a `PilotInput`: the keyboard's key fields
// by default, another input scheme (a pointer on screen) through an adapter of its own.
// Everything is computed from game time and the car's pose, so a run is deterministic.
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace sd {

class CarController;
struct RawCarControls;

// The keys a person holds down.
struct PilotKeys {
    bool up = false, down = false, left = false, right = false, boost = false;
    int steer() const { return (right ? 1 : 0) - (left ? 1 : 0); }
    bool operator==(const PilotKeys&) const = default;
};

// Where the pilot's presses go. `press` is called only when what it holds changes; `aim`
// at every decision with the steering it wants before it turns that into taps (-1 full left
// .. 1 full right), for a scheme that steers by a pointer's position rather than by keys.
class PilotInput {
  public:
    virtual ~PilotInput() = default;
    virtual void press(const PilotKeys& keys) = 0;
    virtual void aim(float /*steer*/) {}
};

// Presses the keys as the keyboard does: the key fields of the raw car controls. The boost is
// a button on screen in most scenes; BOOST presses and releases it (none: no boost).
class KeyboardPilotInput : public PilotInput {
  public:
    explicit KeyboardPilotInput(RawCarControls& controls,
                                std::function<void(bool held)> boost = {});
    void press(const PilotKeys& keys) override;

  private:
    RawCarControls& controls_;
    std::function<void(bool)> boost_;
    bool boosting_ = false;
};

struct PilotWaypoint {
    Vec3 at;
    float speedKmh = 60;  // the speed to drive at on the way to this point
    bool boost = false;   // hold the boost on the way to this point
};

struct HumanPilotSettings {
    float reactionSeconds = 0.2f;  // how late the pilot acts on what it sees
    float keyInterval = 0.1f;      // the shortest time between two changes of the keys held
    float speedScale = 1.0f;       // drive this much faster or slower than the route asks
    bool useBoost = true;          // hold the boost where the route asks for it
    // How hard the car turns with the steering held at speed, in g: what a player learns of
    // the car in the first bends. The pilot steers and slows for bends by it.
    float turnG = 1.0f;
};

// What the pilot looks at: its car's pose and speedometer.
struct PilotView {
    Vec3 position;
    Quat rotation;
    float speedKmh = 0;
    bool onGround = true;  // a wheel touches the ground
};
PilotView viewOf(CarController& car);

class HumanPilot {
  public:
    explicit HumanPilot(PilotInput& input, HumanPilotSettings settings = {});

    // Drives along ROUTE from its first point (LOOP: round and round).
    void follow(std::vector<PilotWaypoint> route, bool loop);
    // Takes the road up again from the point ahead of POSITION (after a respawn), forgetting
    // what it saw before; it acts once it has looked for its reaction time.
    void resumeNear(Vec3 position);
    // The road ahead changed (more of it laid, some behind taken away): follows ROUTE on from
    // the car at POSITION, keeping what it has seen.
    void reroute(std::vector<PilotWaypoint> route, Vec3 position);
    // One look at the car at game time TIME; called every frame or step it drives.
    void drive(double time, const PilotView& car);
    // Lets go of every key while the car is held (a respawn, the finish), as soon as it may
    // change what it holds at game time TIME.
    void letGo(double time);
    // Lets go of every key at once: the run is over.
    void letGo();

    int next() const { return next_; }  // the route point the car is heading for
    bool finished() const { return finished_; }
    const PilotKeys& keys() const { return keys_; }
    int changes() const { return changes_; }  // how often what it holds changed
    const std::vector<PilotWaypoint>& route() const { return route_; }

  private:
    // What the pilot made of one look at the car.
    struct Seen {
        double time = 0;
        float offset = 0;      // metres right of the road's middle
        float aimDeg = 0;      // the road ahead, degrees right of the car's heading
        float yawDeg = 0;      // the car's heading
        float yawRateDeg = 0;  // how fast the heading turns, degrees a second to the right
        float speedKmh = 0;
        float wantKmh = 0;  // the speed the road ahead asks for here
        bool boost = false;
        bool flying = false;  // no wheel on the ground
        bool done = false;    // past the route's end
    };

    void placeNear(Vec3 position);
    Seen look(double time, const PilotView& car);
    PilotKeys decide(const Seen& s);
    int wrap(int i) const;
    float bendRadius(int i) const;
    bool rampLip(int i) const;
    Vec3 pointAlong(int segment, float t, float ahead) const;
    void press(const PilotKeys& keys);

    PilotInput& input_;
    HumanPilotSettings settings_;
    std::vector<PilotWaypoint> route_;
    bool loop_ = false;
    int segment_ = 0;  // the car is along the route between point segment_ and the next
    int next_ = 0;
    bool finished_ = false;
    std::deque<Seen> seen_;
    double nextDecision_ = 0;
    float steerSum_ = 0;  // steering asked for but not yet tapped
    PilotKeys keys_;
    int changes_ = 0;
};

}  // namespace sd
