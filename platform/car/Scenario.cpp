/*
 * Scripted driving commands that block: the two that wait add or reuse a driving component on the
 * current car, then call the engine's frame function in a loop until that component reports it is
 * done or a limit is hit. The placing and speed helpers run no frames and return at once. Frames
 * can destroy the car, so the loops watch the component through a Ref and test it before each use.
 */
#include "platform/car/Scenario.h"

namespace sd::car {

namespace {
// Frames a waiting helper may run per game second asked for, so that a paused game (time
// scale 0) cannot hang a script.
constexpr double kMaxUnscaledPerGameSecond = 20.0;
}  // namespace

// The negated test also turns away a NaN duration. A throttle of -0.5 becomes brake 0.5 with
// throttle 0, so the two are never both set.
bool drive(Engine& engine, float throttle, float steer, float seconds, bool handbrake) {
    CarController* car = CarController::current();
    if (!car || !(seconds > 0)) return false;
    GameObject& go = car->gameObject();
    auto* driver = go.getComponent<ScriptedDriver>();
    if (!driver) driver = &go.addComponent<ScriptedDriver>();
    DriverInput in;
    in.throttle = throttle > 0 ? throttle : 0;
    in.brake = throttle < 0 ? -throttle : 0;
    in.steer = steer;
    in.handbrake = handbrake;
    in.digital = true;  // the command stands for key presses
    driver->clear();
    driver->hold(in, seconds);
    Ref<ScriptedDriver> ref(driver);
    // Counted in frames at the nominal rate, not in game time: 2 seconds allow 41 seconds' worth,
    // about 2460 frames at 60 fps.
    double budget = seconds * kMaxUnscaledPerGameSecond + 1;
    double step = 1.0 / engine.fps();
    for (double t = 0; t < budget && ref && ref->busy(); t += step) engine.frame();
    return true;
}

AutopilotResult autopilot(Engine& engine, std::string_view path, float timeoutSeconds,
                          float speedKmh) {
    AutopilotResult result;
    CarController* car = CarController::current();
    if (!car) return result;
    std::vector<Vec3> points;
    bool loop = false;
    if (path.empty()) {
        if (WaypointRoute* r = WaypointRoute::declaredRoute(engine)) points = r->points();
    } else if (GameObject* g = engine.find(path)) {
        for (const auto& child : g->children()) points.push_back(child->transform().position());
    }
    // An unknown path, an object without children and a missing declared route all end here, with
    // started still false.
    if (points.empty()) return result;
    result.started = true;
    GameObject& go = car->gameObject();
    auto* pilot = go.getComponent<WaypointAutopilot>();
    if (!pilot) pilot = &go.addComponent<WaypointAutopilot>();
    // A previous run leaves its component on the car disabled, so a reused one has to be switched
    // on again.
    pilot->setEnabled(true);
    pilot->targetSpeed = speedKmh;
    pilot->follow(std::move(points), loop);
    Ref<WaypointAutopilot> ref(pilot);
    const double start = engine.time().time;
    double budget = timeoutSeconds * kMaxUnscaledPerGameSecond + 1;
    double step = 1.0 / engine.fps();
    // The drive also ends when the car leaves play (hidden at a finish, off in a menu).
    for (double t = 0; t < budget && ref && !ref->finished && ref->gameObject().activeInHierarchy(); t += step) {
        // Game time ends a normal run; the frame budget above matters only when game time runs
        // slowly or stands still.
        if (engine.time().time - start >= timeoutSeconds) break;
        engine.frame();
    }
    result.finished = ref && ref->finished;
    // Reaching the end wins over leaving play when both happen in one frame. After a timeout both
    // flags are false.
    result.leftPlay = !result.finished && (!ref || !ref->gameObject().activeInHierarchy());
    result.seconds = static_cast<float>(engine.time().time - start);
    if (ref) ref->setEnabled(false);
    return result;
}

bool teleport(Engine& engine, std::string_view path, Vec3 position, std::optional<float> yawDeg) {
    GameObject* g = engine.find(path);
    if (!g) return false;
    // A given yaw replaces the whole rotation, so pitch and roll become zero.
    Quat rot = yawDeg ? Quat::euler(0, *yawDeg, 0) : g->transform().rotation();
    if (auto* car = g->getComponent<CarController>()) {
        car->placeAt(position, rot);
        return true;
    }
    g->transform().setPositionAndRotation(position, rot);
    if (auto* rb = g->getComponent<Rigidbody>()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
        engine.service<PhysicsSystem>().syncNow(*rb);
    }
    return true;
}

std::optional<float> currentSpeedKmh() {
    CarController* car = CarController::current();
    if (!car) return std::nullopt;
    return car->speedKmh();
}

// Empty lets the caller tell an unknown operator from a comparison that is false.
std::optional<bool> compareSpeed(float speedKmh, std::string_view op, float n) {
    if (op == ">=") return speedKmh >= n;
    if (op == "<=") return speedKmh <= n;
    if (op == ">") return speedKmh > n;
    if (op == "<") return speedKmh < n;
    return std::nullopt;
}

}  // namespace sd::car
