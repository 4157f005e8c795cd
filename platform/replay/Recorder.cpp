#include "platform/replay/Recorder.h"

#include "platform/car/CarComponents.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayDriver.h"

namespace sd::replay {

namespace {
// Frames a playback may run per recorded frame, so that a game held suspended (an ad that
// never closes) cannot hang it.
constexpr long kSuspendedBudget = 20;
}  // namespace

std::optional<Vec3> currentCarPosition() {
    CarController* car = CarController::current();
    if (!car) return std::nullopt;
    return car->transform().position();
}

// ---- Recorder ---------------------------------------------------------------------------------

void Recorder::begin(Replay head) {
    r_ = std::move(head);
    r_.steps.clear();
    r_.events.clear();
    r_.frames = 0;
    startFrame_ = engine_.time().frameCount;
    on_ = true;
}

Replay Recorder::finish() {
    on_ = false;
    r_.frames = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_);
    r_.endScene = engine_.activeSceneName();
    std::optional<Vec3> pos = currentCarPosition();
    r_.endHasCar = pos.has_value();
    if (pos) r_.endPosition = {pos->x, pos->y, pos->z};
    return std::move(r_);
}

void Recorder::fixedStep(float) {
    if (!on_) return;
    Controls c;
    if (CarController* car = CarController::current()) {
        c = {car->throttleInput, car->brakeInput, car->steerInput, car->handbrakeInput};
        // The on-screen pedal gives full throttle to an undriven car without touching its
        // fields; the replay holds what the car got.
        if (!car->driven() && engine_.service<CarSystem>().gasHeld()) c.throttle = 1;
    }
    r_.steps.push_back(c);
}

void Recorder::inputPhase() {
    if (!on_) return;
    const auto& input = engine_.service<Input>();
    auto frame = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_ - 1);
    for (std::size_t k = 1; k < static_cast<std::size_t>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        auto code = static_cast<std::uint8_t>(k);
        if (input.getKeyDown(key)) r_.events.push_back({frame, EventKind::KeyDown, code, 0, 0});
        if (input.getKeyUp(key)) r_.events.push_back({frame, EventKind::KeyUp, code, 0, 0});
    }
    Vec2 p = input.mousePosition();
    if (input.getMouseButtonDown(0))
        r_.events.push_back({frame, EventKind::PointerDown, 0, p.x, p.y});
    if (input.getMouseButtonUp(0)) r_.events.push_back({frame, EventKind::PointerUp, 0, p.x, p.y});
}

// ---- Player -----------------------------------------------------------------------------------

void Player::begin(Replay r) {
    r_ = std::move(r);
    startFrame_ = engine_.time().frameCount;
    step_ = 0;
    nextEvent_ = 0;
    on_ = true;
}

bool Player::done() const {
    return !on_ || engine_.time().frameCount - startFrame_ >= static_cast<long>(r_.frames);
}

Controls Player::controls() const {
    if (!on_ || step_ >= r_.steps.size()) return {};
    return r_.steps[step_];
}

void Player::fixedStep(float) {
    if (on_) ++step_;
}

void Player::feedFrame() {
    // The car the game has now drives with the replay (a scene load brings a new one).
    if (CarController* car = CarController::current()) {
        auto* driver = car->getComponent<ReplayDriver>();
        if (!driver) driver = &car->gameObject().addComponent<ReplayDriver>();
        driver->setEnabled(true);
    }
    auto& input = engine_.service<Input>();
    long frame = engine_.time().frameCount - startFrame_;
    for (; nextEvent_ < r_.events.size() && r_.events[nextEvent_].frame <= frame; ++nextEvent_) {
        const Event& e = r_.events[nextEvent_];
        switch (e.kind) {
            case EventKind::KeyDown:
                input.pressKey(static_cast<Key>(e.key));
                break;
            case EventKind::KeyUp:
                input.releaseKey(static_cast<Key>(e.key));
                break;
            case EventKind::PointerDown:
                input.moveMouse({e.x, e.y});
                input.pressMouseButton(0);
                break;
            case EventKind::PointerUp:
                input.moveMouse({e.x, e.y});
                input.releaseMouseButton(0);
                break;
        }
    }
}

bool Player::runToEnd(const std::function<void()>& afterFrame) {
    long budget = (static_cast<long>(r_.frames) + 1) * kSuspendedBudget;
    for (long i = 0; i < budget && !done(); ++i) {
        feedFrame();
        engine_.frame();
        if (afterFrame) afterFrame();
    }
    bool reached = done();
    on_ = false;
    for (auto* d : engine_.findObjectsOfType<ReplayDriver>(true)) d->setEnabled(false);
    return reached;
}

}  // namespace sd::replay
