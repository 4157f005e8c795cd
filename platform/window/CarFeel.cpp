#include "platform/window/CarFeel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/car/CarComponents.h"
#include "platform/car/Vehicle.h"
#include "platform/core/Scene.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

namespace sd::gfx {

namespace {

// The name the finish arch's root carries in every level that has one.
constexpr std::string_view kArchName = "FinishArch";

// Seconds between looks for the arches (a level may build its finish after it loads).
constexpr float kArchSearchPeriod = 2.0f;

// How far before or after its line the car counts as at the arch.
constexpr float kArchDepth = 2.5f;

void collectArches(const GameObject& g, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (g.name == kArchName) {
        out.push_back(const_cast<GameObject*>(&g));
        return;
    }
    for (const auto& c : g.children()) collectArches(*c, out);
}

}  // namespace

bool looseSurface(std::string_view materialName) {
    std::string n(materialName);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view word : {"grass", "sand", "snow", "dirt", "gravel", "mud", "dust"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

void CarFeel::findArches(Engine& engine) {
    std::vector<GameObject*> found;
    if (Scene* scene = engine.activeScene())
        for (const auto& root : scene->roots()) collectArches(*root, found);
    std::vector<Arch> next;
    for (GameObject* g : found) {
        Arch a;
        a.object = Ref<GameObject>(g);
        // An arch already seen keeps what it knows (the car's side of it, whether it fired).
        for (const Arch& old : arches_)
            if (old.object.get() == g) a = old;
        // Its size: the spread of its parts in its own frame.
        float half = 1, top = 2;
        for (Renderer* r : g->getComponentsInChildren<Renderer>()) {
            Vec3 local = g->transform().inverseTransformPoint(r->transform().position());
            half = std::max(half, std::fabs(local.x) + r->size.x * 0.5f);
            top = std::max(top, local.y + r->size.y * 0.5f);
        }
        a.halfWidth = half;
        a.height = top;
        next.push_back(std::move(a));
    }
    arches_ = std::move(next);
}

void CarFeel::readContacts(Engine& engine, CarState& s) {
    PhysicsSystem* physics = engine.findService<PhysicsSystem>();
    if (!physics || s.wheelsOnGround == 0) return;
    const Vec3 patches[2] = {s.rearLeft(), s.rearRight()};
    for (int i = 0; i < 2; ++i) {
        // From a little above the patch down the car's up axis; the car's own body and any
        // other moving one are passed through.
        const Vec3 down = s.up * -1.0f;
        Vec3 from = patches[i] + s.up * 0.6f;
        float left = 1.2f;
        for (int tries = 0; tries < 3 && left > 0; ++tries) {
            auto hit = physics->raycast(from, down, left);
            if (!hit) break;
            if (hit->rigidbody) {
                from = hit->point + down * 0.05f;
                left -= hit->distance + 0.05f;
                continue;
            }
            TyreContact& c = s.rear[i];
            c.onGround = true;
            c.point = hit->point;
            c.normal = hit->normal;
            if (GameObject* g = hit->gameObject) {
                const Renderer* r = g->getComponent<Renderer>();
                if (!r && g->parent()) r = g->parent()->getComponent<Renderer>();
                if (r)
                    if (MaterialPtr m = r->sharedMaterial()) c.loose = looseSurface(m->name);
            }
            break;
        }
    }
}

void CarFeel::checkFinish(CarState& s) {
    for (Arch& a : arches_) {
        GameObject* g = a.object.get();
        if (!g || !g->activeInHierarchy()) continue;
        const Vec3 local = g->transform().inverseTransformPoint(s.position);
        const bool inside = std::fabs(local.x) < a.halfWidth && local.y > -2 && local.y < a.height;
        // Into the arch: between its pillars, from outside the few metres round its line (the
        // game may stop the car at the line, just short of the arch's plane).
        const bool near = std::fabs(local.z) < kArchDepth,
                   wasNear = std::fabs(a.lastZ) < kArchDepth;
        if (a.known && !a.crossed && inside && near && !wasNear &&
            std::fabs(local.z - a.lastZ) < 10) {
            a.crossed = true;
            s.finished = true;
            // Thrown up from head height under the arch, so it rains through the view.
            s.finishAt = g->transform().transformPoint({0, std::min(a.height, 2.5f), 0});
        }
        a.lastZ = local.z;
        a.known = true;
    }
}

const CarState& CarFeel::update(Engine& engine, float dt) {
    CarController* car = CarController::current();
    car::Vehicle* v = car ? car->vehicle() : nullptr;
    Rigidbody* body = car ? car->rigidbody() : nullptr;
    if (!car || !v || !body || !car->gameObject().activeInHierarchy()) {
        state_ = {};
        car_ = nullptr;
        return state_;
    }
    const bool fresh = car_ != car;
    car_ = car;
    CarState s;
    s.present = true;
    Transform& t = car->transform();
    s.position = t.position();
    s.forward = t.forward();
    s.right = t.right();
    s.up = t.up();
    s.velocity = body->velocity();
    s.speedKmh = v->speedKmh();
    s.forwardKmh = v->forwardSpeedKmh();
    s.throttle = std::clamp(v->input().throttle, 0.0f, 1.0f);
    s.wheelsOnGround = v->wheelsOnGround();
    s.boosting = v->boosting();
    const car::VehicleLayout& l = v->layout();
    s.halfTrack = l.halfTrack;
    s.rearAxleZ = l.rearAxleZ;
    s.frontAxleZ = l.frontAxleZ;
    s.groundY = l.connectionY - l.suspensionRest - l.wheelRadius * 0.5f;
    // Sliding: the angle between heading and travel, or the handbrake at speed.
    if (s.wheelsOnGround >= 2 && s.speedKmh > 15) {
        float angle = v->slideAngleDeg();
        if (angle > 90) angle = 180 - angle;  // rolling backwards is not a slide
        s.slide = std::clamp((angle - 8.0f) / 25.0f, 0.0f, 1.0f);
        if (v->input().handbrake) s.slide = std::max(s.slide, 0.6f);
    }
    // Braking hard going forwards (the brake held at a standstill reverses instead).
    if (s.wheelsOnGround >= 2 && s.forwardKmh > 30 && v->input().brake > 0.5f)
        s.braking =
            std::clamp(s.forwardKmh / 90.0f, 0.35f, 1.0f) * std::min(v->input().brake, 1.0f);
    // A hit: much of the velocity gone in one frame (not the gentle loss of braking).
    if (!fresh && dt > 0) {
        Vec3 dv = s.velocity - lastVelocity_;
        float lost = lastVelocity_.length() - s.velocity.length();
        if (lost > 3.0f && dv.length() > 4.0f) s.impact = dv.length();
    }
    // Jumps: time with no wheel down; a touch-down after a real one is a landing.
    if (s.wheelsOnGround == 0) {
        air_ += dt;
    } else {
        s.landed = air_ > 0.45f && !fresh;
        s.airTime = air_;
        air_ = 0;
    }
    if (!s.landed) s.airTime = air_;
    lastVelocity_ = s.velocity;
    readContacts(engine, s);
    // The finish arches of the scene: looked for when it changes and now and then.
    archSearch_ -= dt;
    if (engine.activeScene() != archScene_ || archSearch_ <= 0) {
        if (engine.activeScene() != archScene_) arches_.clear();
        archScene_ = engine.activeScene();
        archSearch_ = kArchSearchPeriod;
        findArches(engine);
    }
    if (fresh)
        for (Arch& a : arches_) a.known = false;
    checkFinish(s);
    state_ = s;
    return state_;
}

}  // namespace sd::gfx
