/*
 * Keeps a capped pool of particles fed by the car's state. Each update first ages, moves and
 * expires what is already there, then adds smoke, sparks or dust according to the state's slide,
 * impact and landing values. The pool stores only start and end values; append works out the
 * present size and fade from age, so reading the particles changes nothing.
 */
#include "platform/window/CarEffects.h"

#include <algorithm>
#include <cmath>

namespace sd::gfx {

float CarEffects::random() {
    // The low bits of such a generator repeat quickly, so the top 24 are used. A float holds them
    // exactly and the result stays below 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 CarEffects::randomDir() {
    Vec3 d{random() * 2 - 1, random() * 2 - 1, random() * 2 - 1};
    float l = d.length();
    return l > 1e-3f ? d / l : Vec3::up();
}

void CarEffects::add(const Live& p) {
    // When the pool is full the new particle is dropped and those in flight stay.
    if (live_.size() < kMaxParticles) live_.push_back(p);
}

void CarEffects::update(const CarState& car, float dt, bool enabled) {
    if (dt <= 0) return;
    for (Live& p : live_) {
        p.age += dt;
        // Held at zero because a long frame would otherwise reverse the motion: drag 2.5 with dt
        // 0.5 gives -0.25.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.drag * dt) + Vec3{0, -p.gravity * dt, 0};
        p.position += p.velocity * dt;
    }
    std::erase_if(live_, [](const Live& p) { return p.age >= p.life; });
    if (!enabled || !car.present) {
        smokeDue_ = 0;
        return;
    }
    // Tyre smoke: puffs from both rear wheels, more the harder the slide.
    if (car.slide > 0.05f) {
        // The fraction carries over to the next frame, so the rate does not hang on frame length:
        // a full slide earns 40 puffs a second at each wheel.
        smokeDue_ += dt * (10.0f + 30.0f * car.slide);
        while (smokeDue_ >= 1) {
            smokeDue_ -= 1;
            for (Vec3 wheel : {car.rearLeft(), car.rearRight()}) {
                Live p;
                p.position = wheel + randomDir() * 0.2f + Vec3{0, 0.25f, 0};
                p.velocity = car.velocity * 0.15f + Vec3{0, 0.8f, 0} + randomDir() * 0.6f;
                p.life = 1.0f + random() * 0.6f;
                p.size0 = 0.5f;
                p.size1 = 2.4f + random();
                float g = 0.82f + random() * 0.1f;
                p.color = Color(g, g, g, 0.5f * std::min(1.0f, car.slide * 1.5f));
                p.drag = 1.5f;
                add(p);
            }
        }
    } else {
        smokeDue_ = 0;
    }
    // Sparks where the car hit: ahead of it in the direction it was going.
    if (car.impact > 0) {
        Vec3 dir = car.velocity.sqrLength() > 1 ? car.velocity.normalized() : car.forward;
        Vec3 at = car.position + dir * 2.0f;
        // An impact of 5 gives 15 sparks; 40 is reached from about 13.4.
        int n = std::clamp(static_cast<int>(car.impact * 3), 10, 40);
        for (int i = 0; i < n; ++i) {
            Live p;
            p.position = at + randomDir() * 0.4f;
            p.velocity = randomDir() * (4.0f + random() * 6.0f) + Vec3{0, 3.0f, 0};
            p.life = 0.3f + random() * 0.35f;
            p.size0 = 0.22f;
            p.size1 = 0.05f;
            p.color = Color(1, 0.75f + random() * 0.2f, 0.3f, 1);
            p.gravity = 12;
            add(p);
        }
    }
    // Dust round the car on landing, thrown out along the ground.
    if (car.landed) {
        // One second in the air gives 20 puffs.
        int n = std::clamp(static_cast<int>(car.airTime * 20), 12, 36);
        for (int i = 0; i < n; ++i) {
            float a = random() * 6.2832f;
            Vec3 out = car.right * std::cos(a) + car.forward * std::sin(a);
            Live p;
            p.position = car.position + car.up * car.groundY + out * 1.4f;
            p.velocity = out * (2.5f + random() * 2.5f) + Vec3{0, 0.6f, 0};
            p.life = 0.8f + random() * 0.5f;
            p.size0 = 0.8f;
            p.size1 = 2.6f;
            p.color = Color(0.78f, 0.72f, 0.6f, 0.55f);
            p.drag = 2.5f;
            add(p);
        }
    }
}

void CarEffects::append(std::vector<Particle>& out) const {
    for (const Live& p : live_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        Color c = p.color;
        c.a *= 1 - t;
        out.push_back({p.position, p.size0 + (p.size1 - p.size0) * t, c});
    }
}

}  // namespace sd::gfx
