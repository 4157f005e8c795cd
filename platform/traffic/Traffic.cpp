/*
 * Runs the traffic: cars that follow a route of waypoints on the same physics vehicles, without a
 * player. TrafficNavigation keeps the index of the waypoint a car heads for, TrafficAI turns that
 * target and a look ahead into throttle, brake and steering, and SimpleCar hands these to its
 * vehicle when the vehicle asks for input. The three share the object and meet only through those
 * public fields. TrafficSpawner places copies of a template along the route and later moves cars
 * left far behind the player to waypoints further on.
 */
#include "platform/traffic/Traffic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sd {

SD_REGISTER(SimpleCar)
SD_REGISTER(AntiRollBar)
SD_REGISTER(TrafficNavigation)
SD_REGISTER(TrafficAI)
SD_REGISTER(TrafficSpawner)

namespace {

// Gentle, grippy handling for cars that only cruise.
car::Handling trafficHandling() {
    car::Handling h = car::handlingFor(car::HandlingProfile::Simulator);
    h.engineForce = 7000;
    h.maxSteerDeg = 30;
    h.highSpeedSteerDeg = 14;
    return h;
}

Quat facing(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    // The height difference is dropped, so a car is set down level even between waypoints on a
    // slope. Points less than a millimetre apart on the flat have no usable direction and give no
    // rotation, instead of normalizing a vector of almost no length.
    d.y = 0;
    return d.length() > 1e-3f ? Quat::lookRotation(d.normalized()) : Quat::identity();
}

}  // namespace

// ---- SimpleCar --------------------------------------------------------------------------------
SimpleCar::~SimpleCar() = default;

void SimpleCar::describe(Describe<SimpleCar>& d) {
    d.field("topSpeed", &SimpleCar::topSpeed)
        .field("throttle", &SimpleCar::throttle)
        .field("brake", &SimpleCar::brake)
        .field("steer", &SimpleCar::steer);
}

void SimpleCar::awake() {
    GameObject& go = gameObject();
    // Runs before the lookups, so that a Rigidbody it adds is found too.
    ensureCarBody(go, layout, false);
    body_ = Ref<Rigidbody>(go.getComponent<Rigidbody>());
    antiRoll_ = Ref<AntiRollBar>(go.getComponent<AntiRollBar>());
}

void SimpleCar::onEnable() {
    auto* rb = getComponent<Rigidbody>();
    auto& physics = engine().service<PhysicsSystem>();
    // Without a valid physics body no vehicle is built. The rest of the code therefore has to
    // treat vehicle() as possibly null.
    if (!rb || !physics.world().valid(rb->bodyId())) return;
    // A copy, so the top speed set here does not alter the component's own layout.
    car::VehicleLayout s = layout;
    s.topSpeedKmh = topSpeed;
    vehicle_ = std::make_unique<car::Vehicle>(physics.world(), rb->bodyId(), s, trafficHandling());
    // The callback reads the fields when it is called, so changes to topSpeed, the pedals or the
    // anti-roll bar take effect without a new vehicle. It holds a plain `this`, which works
    // because the component owns the vehicle that calls it.
    vehicle_->setInputSource([this] {
        // awake can run before the bar exists, as makeTrafficCar adds SimpleCar first; the lookup
        // is repeated while the reference is empty. A missing or disabled bar counts as 0.
        if (!antiRoll_) antiRoll_ = Ref<AntiRollBar>(getComponent<AntiRollBar>());
        AntiRollBar* arb = antiRoll_.get();
        vehicle_->setAntiRoll(arb && arb->enabled() ? arb->antiRoll : 0.0f);
        vehicle_->setTopSpeedKmh(topSpeed);
        return car::DriverInput{throttle, brake, steer, false};
    });
}

// Without its wheels the car is a loose body resting on its chassis.
void SimpleCar::onDisable() {
    vehicle_.reset();
    // Cleared so that a car switched on again does not set off with its last throttle and
    // steering.
    throttle = brake = steer = 0;
}

float SimpleCar::speedKmh() const {
    Rigidbody* rb = body_ ? body_.get() : getComponent<Rigidbody>();
    // Metres per second to km/h: 10 m/s gives 36. The vertical part counts too, so a falling car
    // has speed.
    return rb ? rb->velocity().length() * 3.6f : 0.0f;
}

// ---- TrafficNavigation ------------------------------------------------------------------------
bool TrafficNavigation::target(Vec3& out) const {
    WaypointRoute* r = route.get();
    if (!r) return false;
    // The waypoints are the route object's children, in order. A negative index is raised to 0
    // first, as the cast to an unsigned type would make it huge. On false, `out` is left
    // untouched.
    auto* go = r->gameObject().child(static_cast<std::size_t>(std::max(current, 0)));
    if (!go) return false;
    out = go->transform().position();
    return true;
}

void TrafficNavigation::fixedUpdate() {
    WaypointRoute* r = route.get();
    if (!r) return;
    std::size_t n = r->gameObject().childCount();
    if (n == 0) return;
    // Also brings the index back when the route has lost waypoints since the last step.
    if (current < 0 || static_cast<std::size_t>(current) >= n) current = 0;
    Vec3 t;
    if (!target(t)) return;
    Vec3 d = t - transform().position();
    d.y = 0;
    // Reached, or just missed and now behind the car: a car that overshoots a waypoint would
    // otherwise circle it for good, never slow enough to turn inside its own radius.
    const Vec3 fwd = transform().forward();
    // Behind means a negative dot product with the car's heading on the flat. With an arriveRadius
    // of 8, a waypoint 20 m behind counts as passed (20 < 24), while one 30 m behind is still
    // driven to.
    const bool passed = d.length() < 3 * arriveRadius && d.x * fwd.x + d.z * fwd.z < 0;
    if (d.length() < arriveRadius || passed) {
        ++current;
        // With 5 waypoints, index 5 becomes 0 on a loop. On an open route it goes back to 4, so
        // the car keeps the last waypoint as its target.
        if (static_cast<std::size_t>(current) >= n) current = r->loop ? 0 : static_cast<int>(n) - 1;
    }
}

void TrafficNavigation::describe(Describe<TrafficNavigation>& d) {
    d.field("route", &TrafficNavigation::route)
        .field("current", &TrafficNavigation::current)
        .field("arriveRadius", &TrafficNavigation::arriveRadius);
}

// ---- TrafficAI --------------------------------------------------------------------------------
void TrafficAI::start() {
    // Spreads the raycasts of many cars over different steps. If kProbeEvery were 4, a car with
    // index 6 would start at phase 2 and probe on its second step.
    probePhase_ = static_cast<int>(id().index % kProbeEvery);
    car_ = Ref<SimpleCar>(getComponent<SimpleCar>());
    nav_ = Ref<TrafficNavigation>(getComponent<TrafficNavigation>());
}

void TrafficAI::fixedUpdate() {
    SimpleCar* car = car_.get();
    TrafficNavigation* nav = nav_.get();
    if (!car || !car->enabled()) return;
    Vec3 target;
    if (!nav || !nav->enabled() || !nav->target(target)) {
        // With nowhere to go the car stops with its wheels straight, instead of keeping the inputs
        // of the last step.
        car->throttle = car->steer = 0;
        car->brake = 1;
        return;
    }
    Transform& t = transform();
    car::DriverInput in =
        steerTowards(t.position(), t.rotation(), car->speedKmh(), target, cruiseSpeed);
    // Slow down for anything solid just ahead.
    if (++probePhase_ >= kProbeEvery) {
        probePhase_ = 0;
        auto& physics = engine().service<PhysicsSystem>();
        // Level with the road, and the road itself does not count: a car pitching as it brakes
        // or climbing a slope would otherwise see the ground ahead as an obstacle.
        Vec3 fwd = t.forward();
        Vec3 level{fwd.x, 0, fwd.z};
        const float flat = std::sqrt(level.x * level.x + level.z * level.z);
        // Scaled back to length 1, so that lookAhead stays a true distance on a slope. A car
        // pointing almost straight up or down has no flat heading to scale and uses its own
        // forward.
        if (flat > 1e-3f) level = level * (1.0f / flat);
        else level = fwd;
        // Starts 0.2 m beyond the front of the chassis, so that the ray does not begin inside the
        // car itself.
        Vec3 origin = t.position() + level * (car->layout.chassisHalfExtents.z() + 0.2f);
        auto hit = physics.raycast(origin, level, lookAhead,
                                   physics.world().collisionMask(gameObject().layer));
        // A surface tilted up to about 45 degrees from level has a normal.y of 0.7 or more and
        // counts as road; only steeper ones are obstacles.
        const bool obstacle = hit && hit->normal.y < 0.7f;
        clearShare_ = obstacle ? hit->distance / lookAhead : 1.0f;
    }
    // clearShare_ keeps its value between probes and is applied in each step. An obstacle 6 m away
    // with lookAhead at 20 gives 0.3: throttle is cut to 30 percent and the brake is at least 1 -
    // 0.6 = 0.4. From 0.5 upward no brake is added, and max keeps any stronger braking that
    // steerTowards asked for.
    in.throttle *= clearShare_;
    if (clearShare_ < 0.5f) in.brake = std::max(in.brake, 1.0f - clearShare_ * 2);
    car->throttle = in.throttle;
    car->brake = in.brake;
    car->steer = in.steer;
}

void TrafficAI::onDisable() {
    // Lets the car roll instead of holding the last pedals. It looks the car up afresh, as car_ is
    // empty until start has run.
    if (auto* car = getComponent<SimpleCar>()) car->throttle = car->brake = car->steer = 0;
}

void TrafficAI::describe(Describe<TrafficAI>& d) {
    d.field("cruiseSpeed", &TrafficAI::cruiseSpeed).field("lookAhead", &TrafficAI::lookAhead);
}

// Switches the driving components together and leaves the object and its body in the scene.
// Components the car lacks are skipped.
void setTrafficDriving(GameObject& car, bool on) {
    if (auto* c = car.getComponent<SimpleCar>()) c->setEnabled(on);
    if (auto* c = car.getComponent<AntiRollBar>()) c->setEnabled(on);
    if (auto* c = car.getComponent<TrafficAI>()) c->setEnabled(on);
    if (auto* c = car.getComponent<TrafficNavigation>()) c->setEnabled(on);
}

// ---- TrafficSpawner ---------------------------------------------------------------------------
void TrafficSpawner::describe(Describe<TrafficSpawner>& d) {
    d.field("carTemplate", &TrafficSpawner::carTemplate)
        .field("route", &TrafficSpawner::route)
        .field("player", &TrafficSpawner::player)
        .field("count", &TrafficSpawner::count)
        .field("recycleDistance", &TrafficSpawner::recycleDistance)
        .field("aheadWaypoints", &TrafficSpawner::aheadWaypoints);
}

void TrafficSpawner::place(GameObject& car, const std::vector<Vec3>& points, int index) {
    std::size_t n = points.size();
    // POINTS must not be empty, since n is a divisor here. The index may run past the end: with 8
    // waypoints, 9 means waypoint 1, and the car faces waypoint 2.
    std::size_t i = static_cast<std::size_t>(index) % n;
    Vec3 at = points[i] + Vec3(0, 0.6f, 0);
    Quat rot = facing(points[i], points[(i + 1) % n]);
    car.transform().setPositionAndRotation(at, rot);
    if (auto* rb = car.getComponent<Rigidbody>()) {
        // A moved car would otherwise carry its old speed and spin to the new place.
        rb->setVelocity({});
        rb->setAngularVelocity({});
        engine().service<PhysicsSystem>().syncNow(*rb);
    }
    if (auto* nav = car.getComponent<TrafficNavigation>()) {
        nav->route = route;
        // The waypoint after the one it stands on, which matches the way the car faces.
        nav->current = static_cast<int>((i + 1) % n);
    }
    if (auto* sc = car.getComponent<SimpleCar>(); sc && sc->vehicle()) sc->vehicle()->resetWheels();
}

void TrafficSpawner::start() {
    GameObject* tmpl = carTemplate.get();
    WaypointRoute* r = route.get();
    if (!tmpl || !r || count <= 0) return;
    auto points = r->points();
    if (points.size() < 2) return;
    for (int k = 0; k < count; ++k) {
        // Spreads the cars evenly by waypoint: 3 cars on 10 waypoints start at 0, 3 and 6. As k
        // stays below count, the index stays inside the list.
        int index = static_cast<int>((static_cast<std::size_t>(k) * points.size()) /
                                     static_cast<std::size_t>(count));
        GameObject& car =
            engine().instantiate(*tmpl, points[static_cast<std::size_t>(index)], Quat::identity());
        place(car, points, index);
        // Kept as a Ref, which update tests before use, so a car may disappear in the meantime.
        cars_.emplace_back(&car);
    }
}

void TrafficSpawner::update() {
    WaypointRoute* r = route.get();
    GameObject* p = player.get();
    if (!p) {
        if (CarController* c = CarController::current()) p = &c->gameObject();
    }
    if (!r || !p) return;
    Vec3 pp = p->transform().position();
    Vec3 pf = p->transform().forward();
    std::vector<Vec3> points;  // read only once a car is to be recycled (most frames none is)
    for (const Ref<GameObject>& ref : cars_) {
        GameObject* car = ref.get();
        if (!car) continue;
        Vec3 d = car->transform().position() - pp;
        // Only cars both far away and not ahead are moved. With recycleDistance at 100, a car 120
        // m behind the player goes, while one 120 m in front stays.
        if (d.length() <= recycleDistance || dot(d, pf) > 0) continue;
        if (points.empty()) points = r->points();
        if (points.size() < 2) return;
        // The waypoint nearest the player, then a few further along the route.
        std::size_t nearest = 0;
        // Nearest in a straight line, not along the route; of two equally near waypoints the
        // earlier one wins.
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < points.size(); ++i) {
            float dist = (points[i] - pp).length();
            if (dist < best) best = dist, nearest = i;
        }
        // The first of those waypoints with no other car on it, so recycled cars never pile up,
        // and not itself far behind the player: a car put there would be recycled again at
        // once, every frame. With no such waypoint the car stays where it is.
        auto usable = [&](Vec3 at) {
            Vec3 fromPlayer = at - pp;
            // The same test as the one that picks cars to recycle; the two have to change
            // together.
            if (fromPlayer.length() > recycleDistance && dot(fromPlayer, pf) <= 0) return false;
            for (const Ref<GameObject>& other : cars_)
                if (GameObject* o = other.get();
                    o && o != car && distance(o->transform().position(), at) < 10)
                    return false;
            return true;
        };
        // With 10 waypoints, the nearest at 8 and aheadWaypoints at 3, the search starts at 11,
        // which is waypoint 1, and goes on to 2, 3 and so on. It tries each waypoint at most once.
        int target = static_cast<int>(nearest) + aheadWaypoints;
        std::size_t tries = 0;
        while (tries < points.size() && !usable(points[static_cast<std::size_t>(target) % points.size()]))
            ++tries, ++target;
        if (tries == points.size()) continue;
        // Inactive during the move, and active again only once pose, velocities and next waypoint
        // are set.
        car->setActive(false);
        place(*car, points, target);
        car->setActive(true);
        ++recycled_;
    }
}

GameObject& makeTrafficCar(Scene& scene, const std::string& name, bool asTemplate) {
    GameObject& go = asTemplate ? scene.createTemplate(name) : scene.create(name);
    go.tag = "TrafficCar";
    // The body is set up before SimpleCar is added, because SimpleCar's awake looks for it.
    ensureCarBody(go, car::VehicleLayout{}, true);
    go.addComponent<SimpleCar>();
    go.addComponent<AntiRollBar>();
    go.addComponent<TrafficAI>();
    // No route is set here. Until the spawner or the caller assigns one, TrafficAI finds no target
    // and holds the brake.
    go.addComponent<TrafficNavigation>();
    return go;
}

}  // namespace sd
