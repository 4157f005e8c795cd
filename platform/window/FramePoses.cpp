#include "platform/window/FramePoses.h"

#include <algorithm>

#include "platform/physics/Components.h"

namespace sd::gfx {

namespace {
constexpr float kJump = 8.0f;  // metres in one step: a teleport, not motion

// Normalised blend of two rotations along the shorter way (close enough to slerp for the
// small turn of one step).
Quat nlerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = d < 0 ? -1.0f : 1.0f;
    return Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                a.w + (s * b.w - a.w) * t}
        .normalized();
}
}  // namespace

void FramePoses::fixedStep(float) {
    ++step_;
    for (Rigidbody* body : engine_.findObjectsOfType<Rigidbody>()) {
        if (body->isKinematic()) continue;
        GameObject* g = &body->gameObject();
        Pose now{g->transform().position(), g->transform().rotation()};
        auto it = bodies_.find(g);
        if (it == bodies_.end()) {
            bodies_.emplace(g, Entry{Ref<GameObject>(g), now, now, step_});
            continue;
        }
        Entry& e = it->second;
        // Only a body seen in the step before has a pose to come from.
        e.previous = e.step == step_ - 1 ? e.current : now;
        if (distance(e.previous.position, now.position) > kJump) e.previous = now;
        e.current = now;
        e.step = step_;
    }
    std::erase_if(bodies_, [this](const auto& kv) { return kv.second.step < step_; });
}

float FramePoses::blend() const {
    const Time& t = engine_.time();
    if (t.fixedDeltaTime <= 0) return 1;
    return std::clamp(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime), 0.0f, 1.0f);
}

std::vector<FramePoses::Drawn> FramePoses::drawnPoses() const {
    std::vector<Drawn> out;
    // The drawing trails the simulation by up to one step: between the last two poses.
    const float a = blend();
    for (const auto& [key, e] : bodies_) {
        const GameObject* g = e.object.get();
        if (!g || g != key || e.step != step_) continue;
        out.push_back({g, {lerp(e.previous.position, e.current.position, a),
                           nlerp(e.previous.rotation, e.current.rotation, a)}});
    }
    return out;
}

}  // namespace sd::gfx
