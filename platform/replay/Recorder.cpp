#include "platform/replay/Recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/car/CarComponents.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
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

std::vector<PrefValue> snapshotPrefs(const PreferenceStore& prefs) {
    std::vector<PrefValue> out;
    for (const PrefEntry& p : prefs.entries()) {
        switch (p.type) {
            case PrefType::Int:
                out.push_back({p.key, p.i});
                break;
            case PrefType::Float:
                out.push_back({p.key, p.f});
                break;
            case PrefType::String:
                out.push_back({p.key, p.s});
                break;
            case PrefType::None:
                break;
        }
    }
    return out;
}

void restorePrefs(PreferenceStore& prefs, const std::vector<PrefValue>& values) {
    prefs.deleteAll();
    for (const auto& p : values) {
        if (auto* i = std::get_if<int>(&p.value))
            prefs.setInt(p.key, *i);
        else if (auto* f = std::get_if<float>(&p.value))
            prefs.setFloat(p.key, *f);
        else
            prefs.setString(p.key, std::get<std::string>(p.value));
    }
}

Pose poseOf(Vec3 position, Quat rotation) {
    Quat q = rotation.normalized();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};  // one sign, so neighbours blend the short way
    auto quantize = [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    return {{position.x, position.y, position.z},
            {quantize(q.x), quantize(q.y), quantize(q.z), quantize(q.w)}};
}

Quat rotationOf(const Pose& p) {
    auto f = [](std::int16_t v) { return static_cast<float>(v) / 32767.0f; };
    return Quat(f(p.rotation[0]), f(p.rotation[1]), f(p.rotation[2]), f(p.rotation[3]))
        .normalized();
}

std::optional<PoseAt> poseAt(const Replay& r, double step) {
    if (r.poses.empty() || r.poseEvery == 0) return std::nullopt;
    double at = std::clamp(step / r.poseEvery, 0.0, static_cast<double>(r.poses.size() - 1));
    auto i = static_cast<std::size_t>(at);
    std::size_t j = std::min(i + 1, r.poses.size() - 1);
    auto t = static_cast<float>(at - static_cast<double>(i));
    const Pose& a = r.poses[i];
    const Pose& b = r.poses[j];
    Vec3 pa{a.position[0], a.position[1], a.position[2]};
    Vec3 pb{b.position[0], b.position[1], b.position[2]};
    Quat qa = rotationOf(a), qb = rotationOf(b);
    // Normalised blend along the shorter arc; poses 0.08 s apart turn little between them.
    float dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    Quat q(qa.x + (s * qb.x - qa.x) * t, qa.y + (s * qb.y - qa.y) * t,
           qa.z + (s * qb.z - qa.z) * t, qa.w + (s * qb.w - qa.w) * t);
    return PoseAt{lerp(pa, pb, t), q.normalized()};
}

// ---- Recorder ---------------------------------------------------------------------------------

void Recorder::begin(Replay head) {
    r_ = std::move(head);
    r_.steps.clear();
    r_.events.clear();
    r_.frameTimes.clear();
    r_.poses.clear();
    r_.poseEvery = kPoseEvery;
    r_.frames = 0;
    startFrame_ = engine_.time().frameCount;
    on_ = true;
}

Replay Recorder::finish() {
    on_ = false;
    r_.frames = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_);
    r_.frameTimes.resize(r_.frames, 1.0f / static_cast<float>(r_.fps));
    // A headless run's frames all last 1 / fps: the file then keeps none.
    if (std::all_of(r_.frameTimes.begin(), r_.frameTimes.end(),
                    [&](float t) { return t == 1.0f / static_cast<float>(r_.fps); }))
        r_.frameTimes.clear();
    r_.endScene = engine_.activeSceneName();
    std::optional<Vec3> pos = currentCarPosition();
    r_.endHasCar = pos.has_value();
    if (pos) r_.endPosition = {pos->x, pos->y, pos->z};
    return std::move(r_);
}

std::size_t Recorder::heldBytes() const {
    return r_.steps.size() * sizeof(Controls) + r_.events.size() * sizeof(Event) +
           r_.frameTimes.size() * sizeof(float) + r_.poses.size() * sizeof(Pose);
}

void Recorder::fixedStep(float) {
    if (!on_) return;
    Controls c;
    CarController* car = CarController::current();
    if (r_.steps.size() % r_.poseEvery == 0) {
        if (car)
            r_.poses.push_back(poseOf(car->transform().position(), car->transform().rotation()));
        else
            r_.poses.push_back(r_.poses.empty() ? Pose{} : r_.poses.back());
    }
    if (car) {
        if (std::optional<car::DriverInput> in = car->takeAppliedInput()) {
            // What the physics used this step (the on-screen pedal's full throttle included).
            c = {in->throttle, in->brake, in->steer, in->handbrake};
        } else {
            c = {car->throttleInput, car->brakeInput, car->steerInput, car->handbrakeInput};
            if (!car->driven() && engine_.service<CarSystem>().gasHeld()) c.throttle = 1;
        }
    }
    r_.steps.push_back(c);
}

void Recorder::inputPhase() {
    if (!on_) return;
    const auto& input = engine_.service<Input>();
    auto frame = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_ - 1);
    r_.frameTimes.resize(frame, 1.0f / static_cast<float>(r_.fps));
    r_.frameTimes.push_back(engine_.time().unscaledDeltaTime);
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

float Player::frameTime() const {
    auto frame = static_cast<std::size_t>(engine_.time().frameCount - startFrame_);
    return frame < r_.frameTimes.size() ? r_.frameTimes[frame]
                                        : 1.0f / static_cast<float>(r_.fps);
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

std::optional<float> Player::nextFrame() {
    if (!on_) return std::nullopt;
    if (done()) {
        on_ = false;
        for (auto* d : engine_.findObjectsOfType<ReplayDriver>(true)) d->setEnabled(false);
        return std::nullopt;
    }
    feedFrame();
    return frameTime();
}

bool Player::runToEnd(const std::function<void()>& afterFrame) {
    long budget = (static_cast<long>(r_.frames) + 1) * kSuspendedBudget;
    for (long i = 0; i < budget && !done(); ++i) {
        feedFrame();
        engine_.frame(frameTime());
        if (afterFrame) afterFrame();
    }
    bool reached = done();
    on_ = false;
    for (auto* d : engine_.findObjectsOfType<ReplayDriver>(true)) d->setEnabled(false);
    return reached;
}

}  // namespace sd::replay
