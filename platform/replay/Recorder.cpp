/*
 * Captures a run as per-step controls, per-frame input edges and sampled poses in one Replay, and
 * drives the engine from such a Replay again. On the recording side, fixedStep() appends controls
 * and poses, inputPhase() appends edges and frame lengths, note() and the queued-pointer observer
 * add to the same event list, and finish() closes the record with the end state. Player walks the
 * events with one cursor, nextEvent_, and the steps with another, step_. Its frames are run either
 * by runToEnd() or by a caller that alternates nextFrame() with its own. Both sides number frames
 * from startFrame_, so the first frame after begin() is 0.
 */
#include "platform/replay/Recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/car/CarComponents.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/ReplayDriver.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"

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
            // Nothing to store: restorePrefs() could not give such an entry a typed value.
            case PrefType::None:
                break;
        }
    }
    return out;
}

void restorePrefs(PreferenceStore& prefs, const std::vector<PrefValue>& values) {
    // Cleared first, so that a key missing from VALUES does not survive from the previous state.
    prefs.deleteAll();
    for (const auto& p : values) {
        // The type held picks the setter, which keeps int 1 and float 1.0 distinct: a key written
        // with the wrong type would read back as the caller's default.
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
    // Maps -1..1 to -32767..32767, so 0.5 becomes 16384. The clamp keeps a component that rounding
    // pushed just past 1 inside 16 bits.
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

// Pose k belongs to step k * poseEvery, so STEP / poseEvery is a fractional index into the poses.
// With poseEvery 4 and three poses, step 6 gives 1.5: halfway between poses 1 and 2. Step 100 is
// clamped to 2, where both neighbours are the last pose and t is 0.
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
    // q and -q are the same rotation, but blending towards the farther one would turn the long way
    // round; a negative dot product flips qb. The sign kept by poseOf() does not rule this out
    // when w is near 0.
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
    fractionOf({});  // notes the screen
    // The window's shortcuts reach the interface without the Input service: kept as they are
    // handled, with the frame they are handled in.
    engine_.service<UISystem>().observeQueued([this](int pointer, bool down, Vec2 p) {
        // The id is kept in the event's one-byte key: -1 is stored as 255, and handleAtOnce()
        // casts it back to -1.
        if (pointer < -128 || pointer > 127) return;  // none such: front ends use small ids
        auto frame = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_ - 1);
        const Vec2 f = fractionOf(p);
        r_.events.push_back({frame, down ? EventKind::UiDown : EventKind::UiUp,
                             static_cast<std::uint8_t>(static_cast<std::int8_t>(pointer)), f.x,
                             f.y, {}});
    });
}

Replay Recorder::finish() {
    on_ = false;
    // The observer holds this Recorder's pointer, so it is removed here; the service may already
    // be gone, hence findService.
    if (auto* ui = engine_.findService<UISystem>()) ui->observeQueued(nullptr);
    r_.frames = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_);
    // One length per frame, with 1 / fps for frames that noted none. The exact comparison below
    // works because the filler and Player::frameTime() use the same expression, so dropping the
    // list loses nothing.
    r_.frameTimes.resize(r_.frames, 1.0f / static_cast<float>(r_.fps));
    // A headless run's frames all last 1 / fps: the file then keeps none.
    if (std::all_of(r_.frameTimes.begin(), r_.frameTimes.end(),
                    [&](float t) { return t == 1.0f / static_cast<float>(r_.fps); }))
        r_.frameTimes.clear();
    r_.endScene = engine_.activeSceneName();
    std::optional<Vec3> pos = currentCarPosition();
    r_.endHasCar = pos.has_value();
    if (pos) r_.endPosition = {pos->x, pos->y, pos->z};
    r_.endPrefs = snapshotPrefs(engine_.prefs());
    return std::move(r_);
}

// Counts elements in use, not reserved capacity, and leaves out the text that events own, such as
// paths.
std::size_t Recorder::heldBytes() const {
    return r_.steps.size() * sizeof(Controls) + r_.events.size() * sizeof(Event) +
           r_.frameTimes.size() * sizeof(float) + r_.poses.size() * sizeof(Pose);
}

Vec2 Recorder::fractionOf(Vec2 p) {
    const Vec2 screen = engine_.service<UISystem>().screenSize();
    // Overwritten at each call, so the replay ends up with the latest size, while each fraction
    // was taken against the size at its own moment.
    r_.screen = {screen.x, screen.y};
    return {p.x / screen.x, p.y / screen.y};
}

void Recorder::note(Event e) {
    if (!on_) return;
    // A tap's x and y are a pixel position; for a toggle or slider x is the value itself and must
    // stay unscaled.
    if (e.kind == EventKind::Tap) {
        const Vec2 f = fractionOf({e.x, e.y});
        e.x = f.x;
        e.y = f.y;
    }
    // No - 1 here, unlike in inputPhase(): between frames the counter has not yet advanced for the
    // frame about to run, so both give that frame the same number.
    e.frame = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_);
    r_.events.push_back(std::move(e));
}

void Recorder::fixedStep(float) {
    if (!on_) return;
    Controls c;
    CarController* car = CarController::current();
    // Tested before this step's controls are appended, so pose 0 goes with step 0. Without a car
    // the last pose is repeated, because a skipped entry would shift the later poses against their
    // steps.
    if (r_.steps.size() % r_.poseEvery == 0) {
        if (car)
            r_.poses.push_back(poseOf(car->transform().position(), car->transform().rotation()));
        else
            r_.poses.push_back(r_.poses.empty() ? Pose{} : r_.poses.back());
    }
    if (car) {
        if (std::optional<car::DriverInput> in = car->takeAppliedInput()) {
            // What the physics used this step (the on-screen pedal's full throttle included).
            c = {in->throttle, in->brake, in->steer, in->handbrake, in->digital};
        } else {
            c = {car->throttleInput, car->brakeInput, car->steerInput, car->handbrakeInput,
                 car->digitalSteerInput};
            // The held on-screen pedal is not in throttleInput, so for a car without a driver it
            // is added as full throttle.
            if (!car->driven() && engine_.service<CarSystem>().gasHeld()) c.throttle = 1;
        }
    }
    // Pushed even without a car, as default controls: the player finds a step's controls by index
    // alone.
    r_.steps.push_back(c);
}

void Recorder::inputPhase() {
    if (!on_) return;
    const auto& input = engine_.service<Input>();
    auto frame = static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_ - 1);
    // Brings the list to exactly FRAME entries so that this length lands at its own index. If 3
    // lengths are held and frame 5 runs, entries 3 and 4 are filled with 1 / fps.
    r_.frameTimes.resize(frame, 1.0f / static_cast<float>(r_.fps));
    r_.frameTimes.push_back(engine_.time().unscaledDeltaTime);
    for (std::size_t k = 1; k < static_cast<std::size_t>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        auto code = static_cast<std::uint8_t>(k);
        // Down goes before up, so a key pressed and released within one frame plays back in that
        // order.
        if (input.getKeyDown(key)) r_.events.push_back({frame, EventKind::KeyDown, code, 0, 0, {}});
        if (input.getKeyUp(key)) r_.events.push_back({frame, EventKind::KeyUp, code, 0, 0, {}});
    }
    const Vec2 p = fractionOf(input.mousePosition());
    if (input.getMouseButtonDown(0))
        r_.events.push_back({frame, EventKind::PointerDown, 0, p.x, p.y, {}});
    if (input.getMouseButtonUp(0)) r_.events.push_back({frame, EventKind::PointerUp, 0, p.x, p.y, {}});
}

// ---- Player -----------------------------------------------------------------------------------

void Player::begin(Replay r) {
    r_ = std::move(r);
    // Headless, the screen is the recorded one, so every tap lands where it did; a window
    // keeps its own size, and the positions (fractions of the screen) follow it.
    if (r_.screen[0] > 0 && r_.screen[1] > 0)
        engine_.service<UISystem>().setScreenSize({r_.screen[0], r_.screen[1]});
    startFrame_ = engine_.time().frameCount;
    step_ = 0;
    nextEvent_ = 0;
    on_ = true;
}

bool Player::done() const {
    // Frames are numbered 0 to frames - 1, so a replay of 100 is over once 100 have run. A player
    // that was not begun also counts as done.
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
    // Moves controls() on to the next step, so a driver has to read its controls before this call
    // to get the entry of the step now running.
    if (on_) ++step_;
}

Vec2 Player::onScreen(const Event& e) const {
    if (r_.screen[0] <= 0 || r_.screen[1] <= 0) return {e.x, e.y};  // pixels, in older files
    const Vec2 now = engine_.service<UISystem>().screenSize();
    return {e.x * now.x, e.y * now.y};
}

void Player::handleAtOnce(const Event& e) {
    auto& ui = engine_.service<UISystem>();
    if (e.kind == EventKind::Tap) {
        ui.tap(onScreen(e));
        // Handles the tap now, before the frame starts, instead of leaving it queued.
        ui.processPending();
        return;
    }
    if (e.kind == EventKind::UiDown || e.kind == EventKind::UiUp) {
        // Queued, as the front end did: the frame's input phase handles them.
        const int pointer = static_cast<std::int8_t>(e.key);
        if (e.kind == EventKind::UiDown)
            ui.pointerDown(onScreen(e), pointer);
        else
            ui.pointerUp(onScreen(e), pointer);
        return;
    }
    // The path from a root; the leading slash keeps a root's name from matching deeper objects.
    GameObject* g = engine_.find("/" + e.path);
    bool done = false;
    if (e.kind == EventKind::Press) {
        if (auto* b = g ? g->getComponent<Button>() : nullptr) done = ui.click(*b);
    } else if (e.kind == EventKind::Toggle) {
        if (auto* t = g ? g->getComponent<Toggle>() : nullptr) done = ui.setToggle(*t, e.x != 0);
    } else if (auto* s = g ? g->getComponent<Slider>() : nullptr) {
        done = ui.setSlider(*s, e.x);
    }
    // The recorded run could; a playback that cannot has left the recorded course.
    if (!done)
        logWarning(cat("replay: frame ", e.frame, ": \"", e.path,
                       "\" cannot be used as it was in the recording"));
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
    // Relies on events being stored in frame order. The cursor does not go back, so an event is
    // fed once even if this runs again while the frame counter stands still.
    for (; nextEvent_ < r_.events.size() && r_.events[nextEvent_].frame <= frame; ++nextEvent_) {
        const Event& e = r_.events[nextEvent_];
        // Kinds from Tap on go to the interface or to an object; those below it are edges for the
        // Input service. The order of the enum matters here and in finishEvents().
        if (e.kind >= EventKind::Tap) {
            handleAtOnce(e);
            continue;
        }
        switch (e.kind) {
            case EventKind::KeyDown:
                input.pressKey(static_cast<Key>(e.key));
                break;
            case EventKind::KeyUp:
                input.releaseKey(static_cast<Key>(e.key));
                break;
            case EventKind::PointerDown:
                // Moved before the button changes, so that the press is seen at its recorded
                // position.
                input.moveMouse(onScreen(e));
                input.pressMouseButton(0);
                break;
            case EventKind::PointerUp:
                input.moveMouse(onScreen(e));
                input.releaseMouseButton(0);
                break;
            default:
                break;
        }
    }
}

// With 100 frames, feedFrame() stops at frame 99, while an action noted after the last frame
// carries 100. Kinds outside Tap to Slider are passed over, since no further frame will take their
// input.
void Player::finishEvents() {
    // What a script did after the last frame and before it stopped the recording (a press, say)
    // is in the saved game the recording ended with.
    for (; nextEvent_ < r_.events.size() && r_.events[nextEvent_].frame <= r_.frames; ++nextEvent_)
        if (const Event& e = r_.events[nextEvent_]; e.kind >= EventKind::Tap && e.kind <= EventKind::Slider)
            handleAtOnce(e);
}

std::optional<float> Player::nextFrame() {
    if (!on_) return std::nullopt;
    if (done()) {
        finishEvents();
        on_ = false;
        for (auto* d : engine_.findObjectsOfType<ReplayDriver>(true)) d->setEnabled(false);
        return std::nullopt;
    }
    // The caller must run one engine frame with the returned length before calling again, as
    // progress is measured by the engine's frame counter.
    feedFrame();
    return frameTime();
}

bool Player::runToEnd(const std::function<void()>& afterFrame) {
    long budget = (static_cast<long>(r_.frames) + 1) * kSuspendedBudget;
    // Passes are counted separately from done(), which waits for the frame counter: 300 recorded
    // frames allow 301 * 20 = 6020 passes.
    for (long i = 0; i < budget && !done(); ++i) {
        feedFrame();
        engine_.frame(frameTime());
        if (afterFrame) afterFrame();
    }
    // Read before on_ is cleared, because done() is true for a stopped player and would hide a run
    // that used up its budget.
    bool reached = done();
    if (reached) finishEvents();
    on_ = false;
    for (auto* d : engine_.findObjectsOfType<ReplayDriver>(true)) d->setEnabled(false);
    return reached;
}

}  // namespace sd::replay
