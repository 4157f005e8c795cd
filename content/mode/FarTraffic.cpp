#include "content/mode/FarTraffic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/traffic/Traffic.h"

namespace content {

SD_REGISTER(FarTraffic)

using sd::GameObject;
using sd::Vec3;

namespace {

constexpr int kWatchersEvery = 5;        // decisions between two searches for police and thieves
constexpr float kAccel = 3, kBrake = 6;  // m/s², what a cruising car does

float yawOf(Vec3 fwd) { return std::atan2(fwd.x, fwd.z); }

}  // namespace

void FarTraffic::describe(sd::Describe<FarTraffic>& d) {
    d.field("spawners", &FarTraffic::spawners)
        .field("wakeDistance", &FarTraffic::wakeDistance)
        .field("sleepDistance", &FarTraffic::sleepDistance)
        .field("turnRadius", &FarTraffic::turnRadius);
}

int FarTraffic::sleeping() const {
    return static_cast<int>(
        std::count_if(cars_.begin(), cars_.end(), [](const Car& c) { return c.asleep && c.go; }));
}

// The spawners' cars, kept in their order (recycling reuses the same cars).
void FarTraffic::collect() {
    std::size_t n = 0;
    for (const auto& ref : spawners)
        if (sd::TrafficSpawner* s = ref.get()) n += s->cars().size();
    if (n == cars_.size()) return;
    std::vector<Car> next;
    routes_.clear();
    for (const auto& ref : spawners) {
        sd::TrafficSpawner* s = ref.get();
        if (!s) continue;
        routes_.push_back(s->route ? s->route->points() : std::vector<Vec3>{});
        for (const auto& car : s->cars()) {
            auto known =
                std::find_if(cars_.begin(), cars_.end(), [&](const Car& c) { return c.go == car; });
            if (known != cars_.end()) {
                next.push_back(*known);
            } else if (GameObject* g = car.get()) {
                Car c;
                c.go = car;
                c.body = sd::Ref<sd::Rigidbody>(g->getComponent<sd::Rigidbody>());
                c.chassis = sd::Ref<sd::Collider>(g->getComponent<sd::Collider>());
                c.wheels = sd::Ref<sd::SimpleCar>(g->getComponent<sd::SimpleCar>());
                c.antiRoll = sd::Ref<sd::AntiRollBar>(g->getComponent<sd::AntiRollBar>());
                c.driver = sd::Ref<sd::TrafficAI>(g->getComponent<sd::TrafficAI>());
                c.nav = sd::Ref<sd::TrafficNavigation>(g->getComponent<sd::TrafficNavigation>());
                next.push_back(c);
            } else {
                continue;
            }
            next.back().route = routes_.size() - 1;
        }
    }
    cars_ = std::move(next);
}

void FarTraffic::fixedUpdate() {
    if (step_++ % kDecideEvery == 0) {
        collect();
        decide();
    }
    const float dt = engine().time().fixedDeltaTime;
    for (Car& c : cars_)
        if (c.asleep && c.go && c.go->activeInHierarchy()) drive(c, dt);
}

void FarTraffic::decide() {
    if (step_ / kDecideEvery % kWatchersEvery == 0) {
        watchers_.clear();
        // Police cars and thieves are copies made at the top of the scene.
        for (GameObject* g : engine().loadedRoots())
            if (g->activeInHierarchy() && (g->tag == "Police" || g->tag == "Thief"))
                watchers_.emplace_back(g);
    }
    std::vector<Vec3> at;
    if (sd::CarController* player = sd::CarController::current())
        at.push_back(player->transform().position());
    for (const auto& w : watchers_)
        if (GameObject* g = w.get(); g && g->activeInHierarchy())
            at.push_back(g->transform().position());
    // A car near a watcher drives, and so does every sleeping car that comes near one of those
    // (a sleeping car has no body to be met by). Past twice that distance it may sleep again.
    const std::size_t n = cars_.size();
    std::vector<float> nearest(n, std::numeric_limits<float>::max());
    std::vector<Vec3> pos(n);
    std::vector<bool> live(n, false), anchored(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* car = cars_[i].go.get();
        if (!car || !car->activeInHierarchy()) continue;
        live[i] = true;
        pos[i] = car->transform().position();
        for (Vec3 w : at) nearest[i] = std::min(nearest[i], sd::distance(pos[i], w));
        anchored[i] = !cars_[i].asleep && nearest[i] <= sleepDistance;
    }
    auto anchorWithin = [&](std::size_t i, float r) {
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && anchored[j] && sd::distance(pos[i], pos[j]) < r) return true;
        return false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!live[i]) continue;
        Car& c = cars_[i];
        if (c.asleep && (nearest[i] < wakeDistance || anchorWithin(i, trafficWake)))
            wake(c);
        else if (!c.asleep && nearest[i] > sleepDistance && !anchorWithin(i, 2 * trafficWake))
            sleep(c);
    }
    // A sleeping car keeps its distance to whatever traffic is ahead on its lane, as its
    // driver's probe would.
    for (std::size_t i = 0; i < n; ++i) {
        Car& c = cars_[i];
        if (!live[i] || !c.asleep) continue;
        const sd::TrafficAI* ai = c.driver.get();
        const float reach = (ai ? ai->lookAhead : 10.0f) + 5.0f;  // nose to the other's tail
        const Vec3 fwd = c.go->transform().forward();
        c.clearShare = 1;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !live[j]) continue;
            const Vec3 d = pos[j] - pos[i];
            const float ahead = d.x * fwd.x + d.z * fwd.z;
            const float side = std::fabs(d.x * fwd.z - d.z * fwd.x);
            if (ahead > 0 && ahead < reach && side < 2.5f)
                c.clearShare = std::min(c.clearShare, std::max(0.0f, ahead - 5.0f) / (reach - 5));
        }
    }
}

// Only a car its driver is driving, upright on its route, falls asleep: a car knocked loose
// by a crash stays a loose body.
bool FarTraffic::sleep(Car& c) {
    GameObject& car = *c.go;
    sd::SimpleCar* sc = c.wheels.get();
    sd::TrafficAI* ai = c.driver.get();
    sd::TrafficNavigation* nav = c.nav.get();
    sd::Rigidbody* rb = c.body.get();
    Vec3 target;
    if (!sc || !ai || !nav || !rb || !sc->enabled() || !ai->enabled() || !nav->enabled() ||
        !rb->enabled() || rb->isKinematic() || !nav->target(target) ||
        car.transform().up().y < 0.95f)
        return false;
    const Vec3 fwd = car.transform().forward();
    c.speed = std::max(0.0f, sd::dot(rb->velocity(), fwd));
    c.yaw = yawOf(fwd);
    c.placed = car.transform().position();
    c.clearShare = 1;
    sc->setEnabled(false);
    ai->setEnabled(false);
    nav->setEnabled(false);
    if (sd::AntiRollBar* arb = c.antiRoll.get()) arb->setEnabled(false);
    if (sd::Collider* box = c.chassis.get()) box->setEnabled(false);
    rb->setEnabled(false);
    c.asleep = true;
    return true;
}

void FarTraffic::wake(Car& c) {
    GameObject& car = *c.go;
    c.asleep = false;
    if (sd::Rigidbody* rb = c.body.get()) {
        rb->setEnabled(true);
        if (sd::Collider* box = c.chassis.get()) box->setEnabled(true);
        rb->setVelocity(car.transform().forward() * c.speed);
    }
    if (sd::AntiRollBar* arb = c.antiRoll.get()) arb->setEnabled(true);
    if (sd::TrafficNavigation* nav = c.nav.get()) nav->setEnabled(true);
    if (sd::TrafficAI* ai = c.driver.get()) ai->setEnabled(true);
    if (sd::SimpleCar* sc = c.wheels.get()) {
        sc->setEnabled(true);
        if (sc->vehicle()) sc->vehicle()->resetWheels();
    }
}

// One fixed step of a sleeping car: towards its waypoint at the speed its driver would choose
// (slower into sharp turns, held back by the car ahead), turning no tighter than turnRadius,
// and on to the next waypoint as its navigation would (reached, or just passed).
void FarTraffic::drive(Car& c, float dt) {
    sd::TrafficNavigation* nav = c.nav.get();
    const std::vector<Vec3>& points = routes_[c.route];  // the route's points do not move
    if (!nav || points.empty()) return;
    if (nav->current < 0 || static_cast<std::size_t>(nav->current) >= points.size())
        nav->current = 0;
    const Vec3 target = points[static_cast<std::size_t>(nav->current)];
    sd::Transform& t = c.go->transform();
    Vec3 pos = t.position();
    if (sd::distance(pos, c.placed) > 0.01f) c.yaw = yawOf(t.forward());  // placed by another
    float turn = std::remainder(std::atan2(target.x - pos.x, target.z - pos.z) - c.yaw,
                                2 * std::numbers::pi_v<float>);
    const sd::TrafficAI* ai = c.driver.get();
    const float cruise = (ai ? ai->cruiseSpeed : 50.0f) / 3.6f;
    const float desired = cruise *
                          std::clamp(1.0f - std::fabs(turn) * sd::kRad2Deg / 120.0f, 0.35f, 1.0f) *
                          c.clearShare;
    c.speed = desired > c.speed ? std::min(desired, c.speed + kAccel * dt)
                                : std::max(desired, c.speed - kBrake * dt);
    const float maxTurn = c.speed * dt / turnRadius;
    c.yaw += std::clamp(turn, -maxTurn, maxTurn);
    const Vec3 heading{std::sin(c.yaw), 0, std::cos(c.yaw)};
    pos = pos + heading * (c.speed * dt);
    c.placed = pos;
    t.setPositionAndRotation(pos, sd::Quat::angleAxis(c.yaw * sd::kRad2Deg, Vec3::up()));
    Vec3 d = target - pos;
    d.y = 0;
    const float left = d.length();
    if (left < nav->arriveRadius || (left < 3 * nav->arriveRadius && dot(d, heading) < 0)) {
        const auto last = static_cast<int>(points.size()) - 1;
        const bool loop = !nav->route || nav->route->loop;
        nav->current = nav->current < last ? nav->current + 1 : (loop ? 0 : last);
    }
}

}  // namespace content
