#pragma once
// The human-model pilot's hands on a mouse: what it would press on keys, done with one pointer
// in the chosen control scheme of the TK gameplay scene. Buttons: its steering taps are taps
// of the ◀ ▶ buttons; Wheel: it drags from the middle of the window by the steering it aims
// for; Tilt: it puts the pointer that far left or right of the middle. The throttle is the
// mouse's automatic one; one pointer does one thing at a time, so it holds BRAKE when it
// would brake, NOS or GAS when it wants them and is not steering, and steers otherwise.
#include <algorithm>
#include <cmath>

#include "PointerPilot.h"
#include "platform/car/HumanPilot.h"

namespace wtest {

class MousePilotInput : public sd::PilotInput {
  public:
    MousePilotInput(sd::Engine& engine, Mouse mouse)
        : engine_(engine), pointer_(engine, std::move(mouse)) {}

    void press(const sd::PilotKeys& keys) override {
        keys_ = keys;
        apply();
    }
    void aim(float steer) override {
        aim_ = pointerSteer(steer);
        apply();
    }

  private:
    // The pilot asks for a share of a 1 g turn, as keys give it; the wheel and tilt turn the
    // wheels by as much as they are moved, which at speed is a far harder turn. A player soon
    // learns how little to move them: the pointer's steering that gives the turn asked for.
    float pointerSteer(float ask) const {
        const sd::CarController* car = sd::CarController::current();
        if (!car) return ask;
        constexpr float kWheelbase = 2.7f, kG = 9.81f;
        const float v = std::max(car->speedKmh() / 3.6f, 1.0f);
        const sd::car::Handling h = engine_.service<sd::CarSystem>().settings.handling();
        const float tightest =
            std::min(std::tan(h.maxSteerDeg * sd::kDeg2Rad) / kWheelbase, kG / (v * v));
        const float share = std::clamp(car->speedKmh() / std::max(car->maxspeed, 1.0f), 0.0f, 1.0f);
        const float lockDeg = h.maxSteerDeg + (h.highSpeedSteerDeg - h.maxSteerDeg) * share;
        const float wantDeg = std::atan(ask * tightest * kWheelbase) * sd::kRad2Deg;
        return std::clamp(wantDeg / lockDeg, -1.0f, 1.0f);
    }

    void apply() {
        const auto mode = pointer_.mode();
        const bool buttons = mode == sd::car::MobileControl::TouchButtons;
        const bool steering = buttons ? keys_.steer() != 0 : std::fabs(aim_) > 0.05f;
        if (keys_.down) return pointer_.hold(pointer_.centreOf("Brake"));
        if (!steering && keys_.boost) return pointer_.hold(pointer_.centreOf("NOS"));
        if (!steering && keys_.up) return pointer_.hold(pointer_.centreOf("Gas"));
        switch (mode) {
            case sd::car::MobileControl::TouchButtons:
                if (steering)
                    return pointer_.hold(
                        pointer_.centreOf(keys_.right ? "SteerRight" : "SteerLeft"));
                return pointer_.release(pointer_.road());
            case sd::car::MobileControl::SteeringWheel:
                return pointer_.steerWheel(aim_);
            case sd::car::MobileControl::Tilt:
                return pointer_.steerTilt(aim_);
            default:
                return;
        }
    }

    sd::Engine& engine_;
    OnePointer pointer_;
    sd::PilotKeys keys_;
    float aim_ = 0;
};

}  // namespace wtest
