/*
 * Turns player controls or a driver component into the input of a simulated car. Controls are
 * merged by mobileInput and copied into the car's input fields in fixedUpdate, unless a driver has
 * claimed the car and writes those fields itself. The vehicle then pulls the fields through a
 * callback, which applies the enabled, engine and control checks. CarSystem is the shared point:
 * it holds the current car, the enabled gas pedals, the raw controls and the settings.
 */
#include "platform/car/CarComponents.h"

#include <algorithm>
#include <cmath>

namespace sd {

SD_REGISTER(GasPedal)
SD_REGISTER(CarController)
SD_REGISTER(WaypointRoute)
SD_REGISTER(ScriptedDriver)
SD_REGISTER(WaypointAutopilot)

// ---- controls ---------------------------------------------------------------------------------
car::DriverInput mobileInput(car::MobileControl mode, const RawCarControls& raw, bool gasHeld,
                             float speedKmh) {
    car::DriverInput in;
    float steer = 0, throttle = gasHeld ? 1.0f : 0.0f, brake = raw.brakeButton ? 1.0f : 0.0f;
    // The on-screen steering buttons work in every mode (a mouse cannot tilt a phone).
    const float buttons = (raw.rightButton ? 1.0f : 0.0f) - (raw.leftButton ? 1.0f : 0.0f);
    switch (mode) {
        case car::MobileControl::TouchButtons:
            break;
        case car::MobileControl::Tilt:
            steer = raw.tilt;
            break;
        case car::MobileControl::SteeringWheel:
            steer = raw.wheel;
            break;
        case car::MobileControl::Joystick:
            steer = raw.joystick.x;
            // A stick at 0.6 gives throttle 0.6 and a brake candidate of -0.6, which loses to 0;
            // at -0.6 the roles swap.
            throttle = std::max(throttle, raw.joystick.y);
            brake = std::max(brake, -raw.joystick.y);
            break;
    }
    // The keyboard and gamepad work in every mode; the larger push wins.
    auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
    // With tilt 0.3, the left button (-1) and no key, the button wins and the result is -1. On
    // equal strength the earlier source stays, so a button beats an opposite key.
    const float chosen = stronger(stronger(steer, buttons), raw.keySteer);
    // Only the stored value is clamped; the tests below compare the unclamped choice with its
    // sources to tell which one won.
    in.steer = std::clamp(chosen, -1.0f, 1.0f);
    // On/off steering (keys, buttons) is eased by the car; an analog source is taken as it is.
    // With nothing pushed the mode decides, so a released key still eases back to centre.
    if (chosen != 0 && chosen == raw.keySteer)
        in.digital = raw.keySteerDigital;
    else if (chosen != 0)
        in.digital = chosen == buttons;
    else
        in.digital = mode == car::MobileControl::TouchButtons && raw.keySteerDigital;
    in.brake = std::clamp(std::max(brake, raw.keyBrake), 0.0f, 1.0f);
    // Any braking switches the automatic throttle off. Otherwise it fades out over the last 10
    // km/h: 4 km/h below the target gives 0.4, and 10 or more below gives full throttle.
    if (raw.autoThrottle && in.brake == 0)
        throttle =
            std::max(throttle,
                     std::clamp((RawCarControls::kAutoThrottleKmh - speedKmh) / 10.0f, 0.0f, 1.0f));
    in.throttle = std::clamp(std::max(throttle, raw.keyThrottle), 0.0f, 1.0f);
    in.handbrake = raw.handbrakeButton || raw.keyHandbrake;
    return in;
}

// One pressed pedal is enough; references whose pedal is gone are passed over.
bool CarSystem::gasHeld() const {
    for (const Ref<GasPedal>& p : pedals_)
        if (GasPedal* g = p.get(); g && g->pressed) return true;
    return false;
}

void GasPedal::onEnable() { engine().service<CarSystem>().pedals_.emplace_back(this); }
void GasPedal::onDisable() {
    // Cleared so that a pedal disabled while held does not come back pressed.
    pressed = false;
    auto& pedals = engine().service<CarSystem>().pedals_;
    // Also sweeps out references to pedals that no longer exist.
    std::erase_if(pedals, [this](const Ref<GasPedal>& p) { return p.get() == this || !p; });
}
void GasPedal::describe(Describe<GasPedal>& d) { d.field("pressed", &GasPedal::pressed); }

// ---- CarController ----------------------------------------------------------------------------
CarController::CarController(const CarController& o)
    : Behaviour(o),
      maxspeed(o.maxspeed),
      engineRunning(o.engineRunning),
      canControl(o.canControl),
      layout(o.layout) {}

CarController::~CarController() = default;

void CarController::describe(Describe<CarController>& d) {
    d.field("maxspeed", &CarController::maxspeed)
        .field("engineRunning", &CarController::engineRunning)
        .field("canControl", &CarController::canControl)
        .field("throttleInput", &CarController::throttleInput)
        .field("brakeInput", &CarController::brakeInput)
        .field("steerInput", &CarController::steerInput)
        .field("handbrakeInput", &CarController::handbrakeInput)
        .field("digitalSteerInput", &CarController::digitalSteerInput)
        .field("speed", &CarController::speed)
        .op("boost", &CarController::boost);
}

// The null check lets callers ask before an engine exists.
CarController* CarController::current() {
    if (!Engine::exists()) return nullptr;
    return Engine::current().service<CarSystem>().currentCar();
}

// The reference is a cache. When it is empty the component is looked up again, so a body added or
// replaced later is still found.
Rigidbody* CarController::rigidbody() const {
    if (Rigidbody* rb = body_.get()) return rb;
    Rigidbody* rb = getComponent<Rigidbody>();
    body_ = Ref<Rigidbody>(rb);
    return rb;
}

// A body already on the object keeps its own mass, centre and drag; the layout's values go to a
// newly added one.
void ensureCarBody(GameObject& go, const car::VehicleLayout& layout, bool chassis) {
    if (!go.getComponent<Rigidbody>()) {
        auto& rb = go.addComponent<Rigidbody>();
        rb.setMass(layout.mass);
        rb.setCenterOfMass(fromBt(layout.centerOfMass));
        rb.setDrag(0.02f);
        rb.setAngularDrag(0.1f);
    }
    // A collider below the car shapes its body unless it belongs to a body of its own (a piece
    // of debris, say); a car with none gets a box of the chassis.
    Rigidbody* own = go.getComponent<Rigidbody>();
    const auto colliders = go.getComponentsInChildren<Collider>(true);
    const bool shaped = std::any_of(colliders.begin(), colliders.end(), [own](Collider* c) {
        return c->gameObject().getComponentInParent<Rigidbody>() == own;
    });
    if (chassis && !shaped) {
        auto& box = go.addComponent<BoxCollider>();
        const btVector3& h = layout.chassisHalfExtents;
        // The layout stores half extents and the box takes full sizes: halves of 1, 0.5 and 2
        // become 2, 1 and 4.
        box.size = Vec3(h.x(), h.y(), h.z()) * 2.0f;
        box.refresh();
    }
}

void CarController::awake() { ensureCarBody(gameObject(), layout, true); }

void CarController::onEnable() {
    // The car enabled last becomes the current one, which the gas pedals act on.
    engine().service<CarSystem>().current_ = Ref<CarController>(this);
    ensureVehicle();
}

void CarController::onDisable() {
    // Clears what was held, so old input does not linger in the fields. The vehicle itself is
    // kept.
    throttleInput = brakeInput = steerInput = 0;
    handbrakeInput = digitalSteerInput = false;
}

// Does nothing once the vehicle exists. Until the body is valid in the physics world it returns
// empty-handed, and fixedUpdate tries again.
void CarController::ensureVehicle() {
    if (vehicle_) return;
    Rigidbody* rb = rigidbody();
    auto& physics = engine().service<PhysicsSystem>();
    if (!rb || !physics.world().valid(rb->bodyId())) return;
    auto& cars = engine().service<CarSystem>();
    // A copy, so putting maxspeed in place of the top speed leaves the component's layout
    // untouched.
    car::VehicleLayout s = layout;
    s.topSpeedKmh = maxspeed;
    vehicle_ =
        std::make_unique<car::Vehicle>(physics.world(), rb->bodyId(), s, cars.settings.handling());
    // Handling and top speed are passed on at each pull, so changed settings reach a running car
    // without rebuilding the vehicle. The callback captures this car, so the vehicle must not
    // outlive it. The input handed over is also kept in applied_.
    vehicle_->setInputSource([this] {
        auto& settings = engine().service<CarSystem>();
        vehicle_->setHandling(settings.settings.handling());
        vehicle_->setTopSpeedKmh(maxspeed);
        applied_ = currentInput();
        return *applied_;
    });
}

car::DriverInput CarController::currentInput() const {
    car::DriverInput in;
    // A disabled car, a stopped engine or withdrawn control gives neutral input, whatever the
    // fields hold.
    if (!enabled() || !engineRunning || !canControl) return in;
    in.throttle = throttleInput;
    in.brake = brakeInput;
    in.steer = steerInput;
    in.handbrake = handbrakeInput;
    in.digital = digitalSteerInput;
    // The on-screen pedal is added here, for the current car and while no driver has claimed it.
    // It overrides a weaker throttle but leaves the brake as it is.
    if (!source_ && this == current() && engine().service<CarSystem>().gasHeld()) in.throttle = 1;
    return in;
}

void CarController::releaseInput(Behaviour& source) {
    // The test on the holder keeps a former driver's late release from taking the car away from
    // its successor.
    if (source_.get() == &source) source_ = {};
}

void CarController::fixedUpdate() {
    ensureVehicle();
    if (!source_) {
        auto& cars = engine().service<CarSystem>();
        // The pedal is passed as not held because currentInput adds it; throttleInput therefore
        // does not show it.
        car::DriverInput in =
            mobileInput(cars.settings.mobileController, cars.controls, false, speedKmh());
        throttleInput = in.throttle;
        brakeInput = in.brake;
        steerInput = in.steer;
        handbrakeInput = in.handbrake;
        digitalSteerInput = in.digital;
    }
    speed = speedKmh();
}

// Refreshed per frame as well as per physics step, so readers of the field see the latest
// velocity.
void CarController::update() { speed = speedKmh(); }

float CarController::speedKmh() const {
    Rigidbody* rb = rigidbody();
    // Metres per second to km/h: 10 becomes 36. It is the length of the whole velocity, so
    // reversing and falling count as positive speed.
    return rb ? rb->velocity().length() * 3.6f : 0.0f;
}

void CarController::boost() {
    // Follows the same conditions as driving input, and does nothing before the vehicle is built.
    if (vehicle_ && enabled() && engineRunning && canControl) vehicle_->boost();
}

void CarController::placeAt(Vec3 pos, Quat rot) {
    transform().setPositionAndRotation(pos, rot);
    if (Rigidbody* rb = rigidbody()) {
        // Without this the car would leave its new place at the old speed. The body is
        // synchronised after pose and velocities are set, and the wheels are reset last.
        rb->setVelocity({});
        rb->setAngularVelocity({});
        engine().service<PhysicsSystem>().syncNow(*rb);
    }
    if (vehicle_) vehicle_->resetWheels();
}

// ---- routes and drivers -----------------------------------------------------------------------
std::vector<Vec3> WaypointRoute::points() const {
    std::vector<Vec3> out;
    // The order of the children is the order of the route.
    for (const auto& child : gameObject().children()) out.push_back(child->transform().position());
    return out;
}

// A route marked as declared wins; without one the first route found is used, and null means there
// is none.
WaypointRoute* WaypointRoute::declaredRoute(Engine& engine) {
    auto routes = engine.findObjectsOfType<WaypointRoute>();
    for (WaypointRoute* r : routes)
        if (r->declared) return r;
    return routes.empty() ? nullptr : routes.front();
}

void WaypointRoute::describe(Describe<WaypointRoute>& d) {
    d.field("loop", &WaypointRoute::loop).field("declared", &WaypointRoute::declared);
}

car::DriverInput steerTowards(Vec3 position, Quat rotation, float speedKmh, Vec3 target,
                              float cruiseKmh, float fullLockDeg) {
    // In the car's own frame x is to the right and z ahead, so atan2 gives 0 straight ahead and a
    // positive angle to the right. The angle over fullLockDeg is the steering, full from that
    // angle on; fullLockDeg must not be zero.
    Vec3 local = rotation.inverse() * (target - position);
    float angle = std::atan2(local.x, local.z) * kRad2Deg;
    car::DriverInput in;
    in.steer = std::clamp(angle / fullLockDeg, -1.0f, 1.0f);
    // Sharper turns ask for less speed: at a cruise of 100 km/h, 30 degrees gives 75, and from 78
    // degrees on it stays at 35.
    float desired = cruiseKmh * std::clamp(1.0f - std::fabs(angle) / 120.0f, 0.35f, 1.0f);
    in.throttle = std::clamp((desired - speedKmh) / 8.0f, 0.0f, 1.0f);
    // With 75 km/h desired, 71 gives half throttle and 90.5 half brake. Between 75 and 83 both are
    // zero, which keeps the car from switching back and forth.
    in.brake = std::clamp((speedKmh - desired - 8.0f) / 15.0f, 0.0f, 1.0f);
    return in;
}

void ScriptedDriver::hold(const car::DriverInput& input, float seconds) {
    // Written this way round so that NaN is refused along with zero and negative times.
    if (!(seconds > 0)) return;
    queue_.push_back({input, seconds});
    // Claimed at once, so the player's controls stop writing the input fields before the first
    // segment runs.
    if (auto* car = getComponent<CarController>()) car->claimInput(*this);
}

void ScriptedDriver::clear() {
    queue_.clear();
    if (auto* car = getComponent<CarController>()) {
        // Zeroed before the release, so nothing from an interrupted segment stays in the fields.
        car->throttleInput = car->brakeInput = car->steerInput = 0;
        car->handbrakeInput = car->digitalSteerInput = false;
        car->releaseInput(*this);
    }
}

void ScriptedDriver::fixedUpdate() {
    auto* car = getComponent<CarController>();
    if (!car || queue_.empty()) return;
    // Claimed again in each step with work queued, in case another driver took the car in between.
    car->claimInput(*this);
    Segment& s = queue_.front();
    car->throttleInput = s.input.throttle;
    car->brakeInput = s.input.brake;
    car->steerInput = s.input.steer;
    car->handbrakeInput = s.input.handbrake;
    car->digitalSteerInput = s.input.digital;
    s.left -= engine().time().fixedDeltaTime;
    // Repeated subtraction leaves rounding residue: 0.1 s at a step of 0.02 s may end just above
    // zero after five steps, and the tolerance avoids a sixth. The reference s is dead once the
    // segment is popped.
    if (s.left <= 1e-4f) {
        queue_.pop_front();
        // The last segment still drives this step; the car is released for the next one.
        if (queue_.empty()) car->releaseInput(*this);
    }
}

void ScriptedDriver::onDisable() { clear(); }

void WaypointAutopilot::follow(std::vector<Vec3> points, bool loopRoute) {
    waypoints = std::move(points);
    loop = loopRoute;
    next = 0;
    // An empty route counts as finished at once, so the next fixedUpdate releases the car.
    finished = waypoints.empty();
}

CarController* WaypointAutopilot::car() {
    CarController* c = car_.get();
    // The cached car counts only if it sits on this object, since a copied autopilot may still
    // refer to the original's car.
    if (c && &c->gameObject() == &gameObject()) return c;
    c = getComponent<CarController>();  // the first look, or a copy's
    car_ = Ref<CarController>(c);
    return c;
}

void WaypointAutopilot::fixedUpdate() {
    CarController* car = this->car();
    if (!car) return;
    // The index is also a described field that can be set from outside, so both ends are checked
    // before it is used.
    if (finished || waypoints.empty() || next < 0 || next >= static_cast<int>(waypoints.size())) {
        finished = true;
        car->releaseInput(*this);
        return;
    }
    car->claimInput(*this);
    Vec3 pos = transform().position();
    Vec3 target = waypoints[static_cast<std::size_t>(next)];
    Vec3 flat = target - pos;
    // Height is ignored, so a waypoint 3 across, 4 ahead and 10 above is 5 away and can be reached
    // from the ground.
    flat.y = 0;
    if (flat.length() < arriveRadius) {
        // At most one waypoint is passed per step; the steering below then aims at the new one
        // without waiting.
        ++next;
        if (next >= static_cast<int>(waypoints.size())) {
            if (loop) {
                next = 0;
            } else {
                finished = true;
                car->throttleInput = car->steerInput = 0;
                // Full brake is left in the fields at the end of the route. Once released, the
                // car's own fixedUpdate replaces it with the player's controls.
                car->brakeInput = 1;
                car->releaseInput(*this);
                return;
            }
        }
        target = waypoints[static_cast<std::size_t>(next)];
    }
    car::DriverInput in =
        steerTowards(pos, transform().rotation(), car->speedKmh(), target, targetSpeed);
    car->throttleInput = in.throttle;
    car->brakeInput = in.brake;
    car->steerInput = in.steer;
    // The steering is a computed analog value, so it is marked as not digital and the car does not
    // ease it.
    car->handbrakeInput = car->digitalSteerInput = false;
}

void WaypointAutopilot::onDisable() {
    // The fields need no clearing: with no driver holding the car, its next fixedUpdate rewrites
    // them.
    if (auto* car = getComponent<CarController>()) car->releaseInput(*this);
}

void WaypointAutopilot::describe(Describe<WaypointAutopilot>& d) {
    d.field("waypoints", &WaypointAutopilot::waypoints)
        .field("targetSpeed", &WaypointAutopilot::targetSpeed)
        .field("arriveRadius", &WaypointAutopilot::arriveRadius)
        .field("loop", &WaypointAutopilot::loop)
        .field("next", &WaypointAutopilot::next)
        .field("finished", &WaypointAutopilot::finished);
}

}  // namespace sd
