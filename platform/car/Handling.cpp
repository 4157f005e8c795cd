/*
 * Turns a profile into the numbers a car drives with, and into a short name.
 * CarSettings::handling() passes its chosen profile and custom values to handlingFor, and Vehicle
 * reads such a set in its steps. Nothing is stored between calls.
 */
#include "platform/car/Handling.h"

namespace sd::car {

Handling handlingFor(HandlingProfile profile, const Handling& custom) {
    // Starts from the defaults in Handling, and the cases override only part of them. Racing keeps
    // the default handbrakeForce of 6000, so editing a default also changes the profiles that
    // leave it alone.
    Handling h;
    switch (profile) {
        case HandlingProfile::Simulator:
            h.frontGrip = 2.4f;
            h.rearGrip = 2.6f;
            h.handbrakeRearGrip = 2.0f;
            // Vehicle blends the two steering angles by speed: at half the top speed the lock is
            // 32 + (8 - 32) * 0.5 = 20 degrees.
            h.maxSteerDeg = 32.0f;
            h.highSpeedSteerDeg = 8.0f;
            h.steerRateDeg = 140.0f;
            h.engineForce = 9000.0f;
            h.handbrakeForce = 3000.0f;
            h.steerHelper = 0.9f;
            h.tractionHelper = 0.8f;
            h.driftAssist = 0.0f;
            return h;
        case HandlingProfile::Racing:
            h.frontGrip = 2.6f;
            h.rearGrip = 2.6f;
            h.handbrakeRearGrip = 1.6f;
            h.maxSteerDeg = 30.0f;
            h.highSpeedSteerDeg = 7.0f;
            h.steerRateDeg = 220.0f;
            h.engineForce = 12000.0f;
            h.steerHelper = 0.7f;
            h.tractionHelper = 0.6f;
            return h;
        case HandlingProfile::SemiArcade:
            h.frontGrip = 2.2f;
            h.rearGrip = 2.0f;
            h.handbrakeRearGrip = 0.9f;
            h.maxSteerDeg = 38.0f;
            h.highSpeedSteerDeg = 12.0f;
            h.steerRateDeg = 260.0f;
            h.engineForce = 10000.0f;
            h.steerHelper = 0.5f;
            h.tractionHelper = 0.4f;
            h.driftAssist = 0.3f;
            // rearDrive stays true from the defaults, so all four wheels are driven: 10000 newtons
            // become 2500 a wheel.
            h.frontDrive = true;
            return h;
        case HandlingProfile::Drift:
            h.frontGrip = 2.0f;
            h.rearGrip = 1.3f;
            h.handbrakeRearGrip = 0.35f;
            h.maxSteerDeg = 45.0f;
            h.highSpeedSteerDeg = 20.0f;
            h.steerRateDeg = 300.0f;
            h.engineForce = 10000.0f;
            h.handbrakeForce = 8000.0f;
            h.steerHelper = 0.05f;
            h.tractionHelper = 0.0f;
            h.driftAssist = 1.0f;
            // A limit above 0 switches on Vehicle's slide holding. On the throttle, full steering
            // into the slide asks for 35 + 20 = 55 degrees, which this limit just admits.
            h.slideLimitDeg = 55.0f;
            h.slideSpeedKeep = 0.7f;
            return h;
        case HandlingProfile::Fun:
            h.frontGrip = 2.2f;
            h.rearGrip = 2.0f;
            h.handbrakeRearGrip = 0.8f;
            h.maxSteerDeg = 42.0f;
            h.highSpeedSteerDeg = 16.0f;
            h.steerRateDeg = 400.0f;
            h.engineForce = 14000.0f;
            h.steerHelper = 0.6f;
            h.tractionHelper = 0.5f;
            h.driftAssist = 0.5f;
            h.frontDrive = true;
            return h;
        case HandlingProfile::Custom:
            break;
    }
    return custom;
}

std::string_view profileName(HandlingProfile profile) {
    switch (profile) {
        case HandlingProfile::Simulator:
            return "simulator";
        case HandlingProfile::Racing:
            return "racing";
        case HandlingProfile::SemiArcade:
            return "semi-arcade";
        case HandlingProfile::Drift:
            return "drift";
        case HandlingProfile::Fun:
            return "fun";
        case HandlingProfile::Custom:
            return "custom";
    }
    return "custom";
}

}  // namespace sd::car
