#pragma once
// A player with the mouse alone, for the tests that drive a stunt level with the pointer: it
// looks at the car against the level's route and moves and presses the one pointer the way
// the chosen control scheme asks. Buttons: it holds the steer arrow of the side the road turns
// to; Wheel: it drags from the middle of the window by the steering it wants; Tilt: it puts the
// pointer left or right of the middle. The throttle is the mouse's automatic one; to slow down
// it holds BRAKE, and GAS on a straight where the road asks for more speed, letting go of the
// steering meanwhile as a single pointer must.
//
// Its pointer goes to a Mouse: real window events, or the desktop controls directly.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Controls.h"

namespace wtest {

// The mouse's control schemes, with the names the settings and the HUD give them.
struct SchemeCase {
    sd::car::MobileControl mode;
    const char* name;
};
inline constexpr SchemeCase kSchemes[] = {
    {sd::car::MobileControl::TouchButtons, "Buttons"},
    {sd::car::MobileControl::SteeringWheel, "Wheel"},
    {sd::car::MobileControl::Tilt, "Tilt"},
};

struct Mouse {
    std::function<void(sd::Vec2)> move;
    std::function<void(sd::Vec2, bool down)> button;
};

// One pointer on the TK gameplay scene's driving controls: held down on a control, dragging
// the wheel, or moved to tilt.
class OnePointer {
  public:
    static constexpr const char* kControls = "Canvas/HUD/Controls/ControlButtons/";

    OnePointer(sd::Engine& engine, Mouse mouse) : engine_(engine), mouse_(std::move(mouse)) {}

    sd::car::MobileControl mode() const {
        return engine_.service<sd::CarSystem>().settings.mobileController;
    }

    // A place on the road, off every button: the middle of the window, a little up.
    sd::Vec2 road() const { return {screen().x * 0.5f, screen().y * 0.52f}; }
    sd::Vec2 centreOf(const std::string& name) const {
        sd::GameObject* g = engine_.find(kControls + name);
        return g ? g->getComponent<sd::RectTransform>()->screenRect().center() : road();
    }

    // The pointer down at P (let go of wherever it was held first).
    void hold(sd::Vec2 p) {
        if (held_ && *held_ == p) return;
        letGo();
        mouse_.move(p);
        mouse_.button(p, true);
        held_ = p;
    }
    // The pointer up and moved to P.
    void release(sd::Vec2 p) {
        letGo();
        mouse_.move(p);
    }
    void letGo() {
        if (held_) mouse_.button(*held_, false);
        held_.reset();
        dragging_ = false;
    }
    // STEER (-1..1) by the pointer: the wheel dragged from the road that far, or the pointer
    // put where the tilt is that much.
    void steerWheel(float steer) {
        const sd::Vec2 from = road();
        if (!dragging_) {
            hold(from);
            dragging_ = true;
        }
        mouse_.move({from.x + steer * engine_.service<sd::CarSystem>().wheelSpanPixels, from.y});
    }
    void steerTilt(float steer) {
        const float a = std::fabs(steer);
        const float share =
            a < 0.02f ? 0.0f
                      : sd::Controls::kTiltDeadZone +
                            a * (sd::Controls::kTiltFullLock - sd::Controls::kTiltDeadZone);
        release({screen().x * 0.5f * (1 + std::copysign(share, steer)), road().y});
    }

  private:
    sd::Vec2 screen() const { return engine_.service<sd::UISystem>().screenSize(); }

    sd::Engine& engine_;
    Mouse mouse_;
    std::optional<sd::Vec2> held_;
    bool dragging_ = false;
};

class PointerPilot {
  public:
    static constexpr const char* kControls = OnePointer::kControls;

    PointerPilot(sd::Engine& engine, Mouse mouse)
        : engine_(engine), pointer_(engine, std::move(mouse)) {}

    // The level's route, once the level is built; false while there is none.
    bool ready() {
        if (route_.empty())
            if (sd::WaypointRoute* route = sd::WaypointRoute::declaredRoute(engine_))
                for (const auto& wp : route->gameObject().children())
                    route_.push_back({wp->transform().position(), speedOf(wp->name)});
        return !route_.empty();
    }
    int next() const { return next_; }
    void letGo() { pointer_.letGo(); }

    // One look at the car and what the pointer does about it, before a frame runs.
    void look() {
        if (!ready()) return;
        sd::CarController* car = sd::CarController::current();
        if (!car) return;
        sd::Rigidbody* body = car->rigidbody();
        if (!car->canControl || (body && body->isKinematic())) {
            pointer_.letGo();
            return;
        }
        const sd::Vec3 pos = car->transform().position();
        if (lastPos_ && sd::distance(*lastPos_, pos) > 8) resumeNear(pos);  // put back after a fall
        lastPos_ = pos;
        for (;;) {
            sd::Vec3 flat = route_[static_cast<size_t>(next_)].at - pos;
            flat.y = 0;
            if (flat.length() >= 6 || next_ + 1 >= static_cast<int>(route_.size())) break;
            ++next_;
        }
        const Point& target = route_[static_cast<size_t>(next_)];
        const sd::car::DriverInput want = sd::steerTowards(pos, car->transform().rotation(),
                                                           car->speedKmh(), target.at, target.kmh);
        // The first press on the road hands the throttle to the mouse. Steering comes first:
        // it brakes on the straight before a bend, not in it.
        if (!started_) {
            pointer_.hold(pointer_.road());
            started_ = true;
            return;
        }
        if (want.brake > 0.3f && std::fabs(want.steer) < 0.3f)
            return pointer_.hold(pointer_.centreOf("Brake"));
        // Faster than the automatic throttle goes: the gas pedal, on a straight.
        if (target.kmh > sd::RawCarControls::kAutoThrottleKmh + 3 && car->speedKmh() < target.kmh &&
            std::fabs(want.steer) < 0.15f)
            return pointer_.hold(pointer_.centreOf("Gas"));
        switch (pointer_.mode()) {
            case sd::car::MobileControl::TouchButtons:
                if (std::fabs(want.steer) > 0.12f)
                    return pointer_.hold(
                        pointer_.centreOf(want.steer > 0 ? "SteerRight" : "SteerLeft"));
                return pointer_.release(pointer_.road());
            case sd::car::MobileControl::SteeringWheel:
                return pointer_.steerWheel(want.steer);
            case sd::car::MobileControl::Tilt:
                return pointer_.steerTilt(want.steer);
            default:
                return;
        }
    }

  private:
    struct Point {
        sd::Vec3 at;
        float kmh = 60;
    };

    // "WP 3 v90 nos": the speed after " v".
    static float speedOf(std::string_view name) {
        float v = 60;
        if (size_t i = name.find(" v"); i != std::string_view::npos)
            std::from_chars(name.data() + i + 2, name.data() + name.size(), v);
        return v > 0 ? v : 60;
    }

    void resumeNear(sd::Vec3 pos) {
        int best = 0;
        float bestDistance = 1e30f;
        for (size_t i = 0; i < route_.size(); ++i)
            if (float d = sd::distance(route_[i].at, pos); d < bestDistance)
                bestDistance = d, best = static_cast<int>(i);
        next_ = std::min(best + 1, static_cast<int>(route_.size()) - 1);
    }

    sd::Engine& engine_;
    OnePointer pointer_;
    std::vector<Point> route_;
    int next_ = 0;
    std::optional<sd::Vec3> lastPos_;
    bool started_ = false;
};

}  // namespace wtest
