#include "platform/window/CarShadows.h"

#include <algorithm>
#include <cmath>

#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"

namespace sd::gfx {

namespace {

// A car's footprint, a little larger than the body so the patch shows round it.
constexpr float kHalfWidth = 1.15f, kHalfLength = 2.5f;
// The ray starts below the car's own collider and looks this far down.
constexpr float kBelowOrigin = 0.5f, kDrop = 12.0f;
// Lifted off the ground this much, so it does not fight the road for depth.
constexpr float kLift = 0.04f;

}  // namespace

std::vector<GroundShadow> carGroundShadows(Engine& engine, Vec3 eye, float reach) {
    std::vector<GroundShadow> out;
    auto* physics = engine.findService<PhysicsSystem>();
    if (!physics) return out;
    for (CarController* car : engine.findObjectsOfType<CarController>()) {
        if (!car->isActiveAndEnabled()) continue;
        const Transform& t = car->transform();
        const Vec3 at = t.position();
        if (distance(at, eye) > reach) continue;
        auto hit = physics->raycast(at - Vec3{0, kBelowOrigin, 0}, Vec3{0, -1, 0}, kDrop);
        if (!hit) continue;
        const float height = hit->distance;
        Vec3 n = hit->normal.sqrLength() > 1e-6f ? hit->normal.normalized() : Vec3::up();
        // The car's heading laid on the ground.
        Vec3 f = t.forward();
        f = f - n * dot(f, n);
        if (f.sqrLength() < 1e-6f) continue;
        f = f.normalized();
        const Vec3 r = cross(n, f).normalized();
        const Vec3 c = hit->point + n * kLift;
        GroundShadow s;
        s.corners = {c - r * kHalfWidth - f * kHalfLength, c + r * kHalfWidth - f * kHalfLength,
                     c + r * kHalfWidth + f * kHalfLength, c - r * kHalfWidth + f * kHalfLength};
        s.darkness = std::clamp(0.6f * (1.0f - height / kDrop), 0.0f, 0.6f);
        if (s.darkness > 0.02f) out.push_back(s);
    }
    return out;
}

}  // namespace sd::gfx
