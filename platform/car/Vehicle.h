#pragma once
// A drivable car on Bullet's raycast vehicle: a chassis body with four raycast wheels, a
// handling profile, a top speed and a boost. The vehicle registers itself with the physics
// world and applies its driver input before every fixed step.
#include <array>
#include <functional>
#include <memory>

#include "platform/car/Handling.h"
#include "platform/physics/PhysicsWorld.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace sd::car {

// Geometry and mass of a car. The body frame has x right, y up, z forward; the chassis box is
// centred on the frame's origin. The wheels are mounted relative to the body's actual centre
// of mass; `centerOfMass` is what makeCarBody gives the body.
struct VehicleLayout {
    float mass = 1200.0f;
    btVector3 chassisHalfExtents{0.9f, 0.35f, 2.1f};
    btVector3 centerOfMass{0.0f, -0.3f, 0.05f};
    float wheelRadius = 0.34f;
    float halfTrack = 0.8f;  // wheel distance from the centre line
    float frontAxleZ = 1.35f;
    float rearAxleZ = -1.35f;
    float connectionY = -0.1f;  // height of the suspension mounts
    float suspensionRest = 0.3f;
    float suspensionStiffness = 30.0f;  // per unit of mass: metres of travel per g / stiffness
    float dampingCompression = 2.7f;
    float dampingRelaxation = 3.8f;
    float topSpeedKmh = 180.0f;
    float reverseTopSpeedKmh = 30.0f;
    float boostForceFactor = 1.6f;  // engine force while boosting
    float boostTopSpeedFactor = 1.2f;
};

struct DriverInput {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; reverses when held at a standstill
    float steer = 0;     // -1 left .. 1 right
    bool handbrake = false;
    // The steering comes from on/off controls (keys, on-screen buttons, a pad's d-pad): the
    // car eases it in and out and its stability aid holds the yaw to what the steering asks.
    bool digital = false;
};

// Makes the chassis body (dynamic, with a box collider) for LAYOUT at POSE.
struct CarBody {
    physics::BodyId body;
    physics::ColliderId chassis;
};
CarBody makeCarBody(physics::PhysicsWorld& world, const VehicleLayout& layout,
                    const btTransform& pose, int layer = 0, std::uint64_t user = 0);

class Vehicle final : public physics::StepListener {
  public:
    Vehicle(physics::PhysicsWorld& world, physics::BodyId chassis, const VehicleLayout& layout,
            const Handling& handling);
    ~Vehicle() override;
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    physics::BodyId body() const { return chassis_; }
    const VehicleLayout& layout() const { return layout_; }

    void setInput(const DriverInput& input);
    // Asked for the input at the start of every step (replaces setInput while set).
    void setInputSource(std::function<DriverInput()> source) { source_ = std::move(source); }
    const DriverInput& input() const { return input_; }
    void setHandling(const Handling& handling) { handling_ = handling; }
    const Handling& handling() const { return handling_; }
    float topSpeedKmh() const { return layout_.topSpeedKmh; }
    void setTopSpeedKmh(float kmh);
    // Boosts the next fixed step: more engine force and a higher top speed.
    void boost() { boostPending_ = true; }
    bool boosting() const { return boostedLastStep_; }
    // Extra force pressing the car down on the side whose suspension is less compressed.
    void setAntiRoll(float stiffness) { antiRoll_ = stiffness; }

    // Speed of the body in km/h (its velocity's length); signed along the car's heading.
    float speedKmh() const;
    float forwardSpeedKmh() const;
    // Angle in degrees between the car's heading and its travel over the ground (0..180).
    float slideAngleDeg() const;
    int wheelsOnGround() const;
    float steerAngleDeg() const { return steerDeg_; }
    // The eased steering of on/off controls, -1..1 (the raw steering for analog input).
    float easedSteer() const { return easedSteer_; }

    // After a teleport: wheels at rest length, steering centred.
    void resetWheels();

    void beforeStep(float dt) override;

  private:
    // Digital steering: the wheel angle for the eased steering, and the yaw the stability aid
    // holds the car to (radians a second, positive to the right).
    float digitalYawRate(float fwdKmh) const;
    float aidShare(float fwdKmh) const;
    // A wheel on a kerb (ground sloping across the car) glances the car back off it.
    void glanceOffKerbs(const btTransform& pose, btVector3& v, btVector3& w, float dt) const;
    void holdSlide(const btTransform& pose, const btVector3& velocityBefore, const btVector3& up,
                   btVector3& v, btVector3& w, float dt) const;

    physics::PhysicsWorld& world_;
    physics::BodyId chassis_;
    VehicleLayout layout_;
    Handling handling_;
    DriverInput input_;
    std::function<DriverInput()> source_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float steerDeg_ = 0;
    float easedSteer_ = 0;
    bool handbrakeSlide_ = false;  // a slide the handbrake started, not yet caught
    float gripSeconds_ = 0;        // how long the car has gripped (under the caught angle)
    float antiRoll_ = 0;
    bool boostPending_ = false;
    bool boostedLastStep_ = false;
};

}  // namespace sd::car
