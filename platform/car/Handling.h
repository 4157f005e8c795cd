#pragma once
// Handling profiles of the cars and the global car settings.
//
// A profile is a set of grip, steering and drive values read by the Vehicle every step. The
// simulator profile grips and helps the car follow its heading; the drift profile has loose
// rear tyres that let go under the handbrake; fun is quick and light; custom is whatever the
// settings hold in `custom`.
#include <string_view>

namespace sd::car {

enum class HandlingProfile : int {
    Simulator = 0,
    Racing = 1,
    SemiArcade = 2,
    Drift = 3,
    Fun = 4,
    Custom = 5
};

// How raw device input becomes car input on a phone: on-screen buttons, tilting the device,
// an on-screen steering wheel or an on-screen joystick.
enum class MobileControl : int { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

struct Handling {
    float frontGrip = 2.0f;            // tyre friction coefficient, front axle
    float rearGrip = 2.0f;             // rear axle
    float handbrakeRearGrip = 1.2f;    // rear axle while the handbrake is held
    float maxSteerDeg = 35.0f;         // wheel angle at a standstill
    float highSpeedSteerDeg = 12.0f;   // wheel angle at top speed
    float steerRateDeg = 180.0f;       // how fast the wheels turn, degrees per second
    float engineForce = 9000.0f;       // newtons at the tyres at full throttle, low speed
    float topSpeedForceShare = 0.45f;  // share of engineForce left near top speed
    float brakeForce = 9000.0f;        // newtons, all four wheels, up to 1200 kg (more above)
    float handbrakeForce = 6000.0f;    // newtons, rear wheels
    float rollInfluence = 0.1f;        // 0 = no body roll from tyre forces, 1 = full
    float steerHelper = 0.5f;          // 0..1: turns the velocity towards the heading
    float tractionHelper = 0.5f;       // 0..1: damps yaw spin while the car grips
    float driftAssist = 0.0f;          // yaw push while sliding with the handbrake or steering
    // Holding a slide (0 = off): past slideLimitDeg between heading and travel, the travel turns
    // with the body and the yaw is damped, so the car slides on instead of spinning round; a
    // slide on the throttle keeps slideSpeedKeep (0..1) of the speed its tyres would scrub off.
    float slideLimitDeg = 0.0f;
    float slideSpeedKeep = 0.0f;
    // On/off steering (keys, buttons): the steering eases in with this time constant in
    // seconds and is back at the centre once released; a full turn at speed asks for
    // digitalTurnG sideways; the stability aid (0..1) holds the yaw to the rate the steering
    // asks for while the car grips. A slide the handbrake starts is left to the driver until
    // it is caught.
    float digitalSteerTime = 0.1f;
    float digitalTurnG = 1.8f;
    float stabilityAid = 1.0f;
    float turnScrub = 0.3f;  // share of a digital turn's sideways acceleration taken off the speed
    bool frontDrive = false;
    bool rearDrive = true;
};

// The values of a profile; CUSTOM is returned for HandlingProfile::Custom and for unknown ones.
Handling handlingFor(HandlingProfile profile, const Handling& custom = {});
std::string_view profileName(HandlingProfile profile);

// The car package's global settings: the handling profile every car uses, the phone control
// mode, and the values of the custom profile. One instance belongs to the game runtime.
struct CarSettings {
    HandlingProfile behavior = HandlingProfile::Simulator;
    MobileControl mobileController = MobileControl::TouchButtons;
    Handling custom;

    Handling handling() const { return handlingFor(behavior, custom); }
};

}  // namespace sd::car
