#include "platform/window/camera/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/car/CarComponents.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

namespace sd {

SD_REGISTER(ChaseCamera)

namespace {

// Yaw in degrees of a direction on the ground plane (0 along +z, 90 along +x).
float yawOf(Vec3 dir) { return std::atan2(dir.x, dir.z) * kRad2Deg; }

// The shortest signed turn from A to B in degrees.
float deltaAngle(float a, float b) { return std::fmod(b - a + 540.0f, 360.0f) - 180.0f; }

// Degrees a car may point off its path in an ordinary turn before it counts as sliding.
constexpr float kSlipDeadZone = 10.0f;

// How fast the camera moves back out after a wall pulled it in, per second.
constexpr float kReachOutRate = 3.0f;

// The share of the way an eased value closes in one frame of DT at RATE per second.
float blendOf(float rate, float dt) { return 1 - std::exp(-rate * dt); }

// An axis-aligned box in the target's own (unscaled, rotated) frame.
struct Box {
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::max()};
    Vec3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
            -std::numeric_limits<float>::max()};
    bool empty() const { return lo.x > hi.x; }
    void add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bool contains(Vec3 p, float margin) const {
        return p.x > lo.x - margin && p.x < hi.x + margin && p.y > lo.y - margin &&
               p.y < hi.y + margin && p.z > lo.z - margin && p.z < hi.z + margin;
    }
};

// What the target looks like: the box round its visible renderers, in its own frame.
Box carBox(const GameObject& t) {
    Box box;
    const Transform& tt = t.transform();
    const Quat toLocal = tt.rotation().inverse();
    const Vec3 origin = tt.position();
    for (Renderer* r : t.getComponentsInChildren<Renderer>()) {
        if (!r->isVisible()) continue;
        const Transform& rt = r->transform();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{r->center.x + r->size.x * ((i & 1) ? 0.5f : -0.5f),
                              r->center.y + r->size.y * ((i & 2) ? 0.5f : -0.5f),
                              r->center.z + r->size.z * ((i & 4) ? 0.5f : -0.5f)};
            box.add(toLocal * (rt.transformPoint(corner) - origin));
        }
    }
    return box;
}

// The distance along DIR (unit) from FROM to the first static surface within LENGTH. Moving
// bodies (the followed car, traffic) are passed through: the camera is not pushed by them.
std::optional<float> staticHit(PhysicsSystem& physics, Vec3 from, Vec3 dir, float length) {
    float travelled = 0;
    for (int tries = 0; tries < 8 && travelled < length; ++tries) {
        auto hit = physics.raycast(from + dir * travelled, dir, length - travelled);
        if (!hit) return std::nullopt;
        if (!hit->rigidbody) return travelled + hit->distance;
        travelled += hit->distance + 0.05f;
    }
    return std::nullopt;
}

}  // namespace

GameObject* ChaseCamera::followed() const {
    if (GameObject* t = target.get()) return t;
    if (CarController* car = CarController::current()) return &car->gameObject();
    return nullptr;
}

void ChaseCamera::start() {
    if (Camera* cam = getComponent<Camera>()) baseFov_ = cam->fieldOfView;
}

void ChaseCamera::snap() {
    placed_ = false;
    if (GameObject* t = followed()) place(*t, 0);
}

bool ChaseCamera::jumped(Vec3 position) const {
    const Time& time = engine().time();
    // The car moves in whole physics steps, so a frame may carry a step longer than itself.
    const float frame = std::max(time.deltaTime, time.fixedDeltaTime);
    return (position - lastPos_).length() > teleportDistance + 2 * gameSpeed_ * frame;
}

void ChaseCamera::place(GameObject& t, float dt) {
    Transform& tt = t.transform();
    const Vec3 carPos = tt.position();
    const Vec3 fwd = tt.forward();
    const Vec3 flat{fwd.x, 0, fwd.z};
    // A car on its roof or nose-down keeps the last heading rather than spinning the view.
    const bool hasYaw = flat.sqrLength() > 1e-4f;
    const float yaw = hasYaw ? yawOf(flat) : heading_;

    if (!placed_ || dt <= 0) {
        heading_ = yaw;
        followY_ = carPos.y;
        yawRate_ = speed_ = gameSpeed_ = lookTurn_ = pull_ = 0;
        travel_ = {};
    } else {
        // How the car moves, from frame to frame (any target, with or without a body).
        const Vec3 moved = carPos - lastPos_;
        const float ground = std::sqrt(moved.x * moved.x + moved.z * moved.z);
        const float smooth = blendOf(8.0f, dt);
        const Vec3 wasGoing = travel_;
        travel_ += (Vec3{moved.x, 0, moved.z} * (1 / dt) - travel_) * blendOf(15.0f, dt);
        // The turn is the path's: a car sliding or spinning turns its nose faster than its path.
        const bool onPath = wasGoing.length() > 2.0f && travel_.length() > 2.0f;
        const float rate =
            (onPath ? deltaAngle(yawOf(wasGoing), yawOf(travel_)) : deltaAngle(lastYaw_, yaw)) / dt;
        yawRate_ += (rate - yawRate_) * smooth;
        speed_ += (ground / dt - speed_) * smooth;
        if (const float gdt = engine().time().deltaTime; gdt > 0)
            gameSpeed_ += (moved.length() / gdt - gameSpeed_) * smooth;
        if (hasYaw) {
            // Sliding (the car going another way than it points, beyond an ordinary turn's
            // slip), the camera sits part way towards where it goes, so the slide's angle
            // shows and can be caught; driving, it is the car's own heading.
            float aim = yaw;
            if (travel_.length() > 5.0f) {
                const float slip = deltaAngle(yaw, yawOf(travel_));
                if (std::fabs(slip) < 90.0f)
                    aim += std::copysign(std::max(std::fabs(slip) - kSlipDeadZone, 0.0f), slip) *
                           slideFollow;
            }
            heading_ += deltaAngle(heading_, aim) * blendOf(turnDamping, dt);
        }
        followY_ += (carPos.y - followY_) * blendOf(damping, dt);
        // Lead into the turn, less at walking pace (a car spinning on the spot goes nowhere).
        const float pace = std::clamp(speed_ / 8.0f, 0.0f, 1.0f);
        const float lead = std::clamp(yawRate_ * lookAhead, -maxLookAngle, maxLookAngle) * pace;
        lookTurn_ += (lead - lookTurn_) * blendOf(turnDamping, dt);
        // Back and wider with speed, slowly, so a bump in speed does not pump the view.
        const float full = std::max(fullSpeedKmh, 1.0f) / 3.6f;
        pull_ += (std::clamp(speed_ / full, 0.0f, 1.0f) - pull_) * blendOf(1.5f, dt);
    }
    lastPos_ = carPos;
    lastYaw_ = yaw;

    const float dist = distance + speedDistance * pull_ + (boostDistance - distance) * zoom_;
    const Vec3 focus = carPos + Vec3{0, lookHeight, 0};
    Vec3 pos =
        Vec3{carPos.x, followY_, carPos.z} + Quat::euler(0, heading_, 0) * Vec3{0, height, -dist};

    if (PhysicsSystem* physics = engine().findService<PhysicsSystem>()) {
        // A wall or the road between the car and the camera: come in to the car's side of it
        // at once, and ease back out once it is passed (a post going by does not pop the view).
        const Vec3 toCam = pos - focus;
        if (const float len = toCam.length(); len > 1e-3f) {
            const Vec3 dir = toCam * (1 / len);
            float reach = len;
            if (auto d = staticHit(*physics, focus, dir, len + clearance))
                reach = std::max(*d - clearance, 0.0f);
            if (dt > 0 && reach > reach_)
                reach = reach_ + (reach - reach_) * blendOf(kReachOutRate, dt);
            reach_ = reach;
            pos = focus + dir * reach;
        }
        // Never below the surface under the camera (a crest behind the car, a slope).
        float top = pos.y + 2.0f;
        if (auto up = staticHit(*physics, pos, Vec3::up(), 2.0f)) top = pos.y + *up - 0.05f;
        if (auto down =
                staticHit(*physics, {pos.x, top, pos.z}, Vec3{0, -1, 0}, top - pos.y + clearance))
            pos.y = std::max(pos.y, std::min(top - *down + clearance, top));
    }
    // Never inside the car: a camera pulled in that close rises over the roof.
    if (const Box box = carBox(t); !box.empty()) {
        const Quat rot = tt.rotation();
        Vec3 local = rot.inverse() * (pos - carPos);
        if (box.contains(local, clearance)) {
            local.y = box.hi.y + clearance;
            pos = carPos + rot * local;
        }
    }

    Transform& me = transform();
    me.setPosition(pos);
    const Vec3 look = focus - pos;
    if (look.sqrLength() > 1e-6f) {
        // Straight down on the roof the heading gives the picture's up.
        const Vec3 up = std::fabs(look.normalized().y) > 0.99f
                            ? Quat::euler(0, heading_, 0) * Vec3::forward()
                            : Vec3::up();
        me.setRotation(Quat::euler(0, lookTurn_, 0) * Quat::lookRotation(look, up));
    }
    placed_ = true;
}

void ChaseCamera::lateUpdate() {
    // Nothing sees the camera when nothing draws; the first drawn frame cuts to the car.
    if (!engine().rendering()) {
        placed_ = false;
        return;
    }
    const float dt = engine().time().unscaledDeltaTime;
    GameObject* t = followed();
    if (t != lastTarget_.get()) {
        // A new car (another level, a car swapped in): cut to it.
        placed_ = false;
        lastTarget_ = Ref<GameObject>(t);
    }
    // The same car put somewhere else (a respawn, a teleport): cut as well.
    if (t && placed_ && jumped(t->transform().position())) placed_ = false;
    bool boosting = false;
    if (t) {
        if (CarController* car = t->getComponent<CarController>())
            if (car::Vehicle* v = car->vehicle()) boosting = v->boosting();
    }
    if (Animator* anim = getComponent<Animator>(); anim && anim->consumeTrigger("zoomOut"))
        easingOut_ = true;
    if (boosting) {
        easingOut_ = false;
        zoom_ = std::min(1.0f, zoom_ + zoomInRate * dt);
    } else if (easingOut_) {
        zoom_ *= std::exp(-zoomOutRate * dt);
        if (zoom_ < 0.001f) zoom_ = 0, easingOut_ = false;
    }
    if (t) place(*t, placed_ ? dt : 0);
    if (Camera* cam = getComponent<Camera>()) {
        if (baseFov_ < 0) baseFov_ = cam->fieldOfView;
        cam->fieldOfView = baseFov_ + boostFovGain * zoom_ + speedFovGain * pull_;
    }
}

}  // namespace sd
