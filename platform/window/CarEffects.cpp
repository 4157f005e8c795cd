/*
 * Simulates the particles, confetti and speed lines round a car and turns them into particles and
 * ribbons to draw. update moves and expires what is already in the air, then lets smoke, dust,
 * flame, streaks and burst add more according to the car's state; the two append methods read the
 * result without changing it. The steady emitters each keep a running debt of puffs, so their rate
 * follows time and not the frame rate. The random choices draw on one seed, so an added or removed
 * call shifts the ones after it.
 */
#include "platform/window/CarEffects.h"

#include <algorithm>
#include <cmath>

namespace sd::gfx {

namespace {

constexpr float kTau = 6.2831853f;

// Any direction at right angles to D (unit).
Vec3 across(Vec3 d) {
    // Crossing with up would shrink to nothing for a D that is nearly vertical, so from a vertical
    // part of 0.9 on the sideways axis is used and the result can be normalised.
    Vec3 a = cross(d, std::fabs(d.y) < 0.9f ? Vec3::up() : Vec3::right());
    return a.normalized();
}

}  // namespace

float CarEffects::random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in a generator of this kind. The 24 left of a
    // 32-bit seed fit a float exactly, so the result can be 0 but not 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Scales a random point of a cube to unit length, so directions towards the cube's corners come up
// slightly more often. A point almost at the centre gives up instead of a division by nearly zero.
Vec3 CarEffects::randomDir() {
    Vec3 d{random() * 2 - 1, random() * 2 - 1, random() * 2 - 1};
    float l = d.length();
    return l > 1e-3f ? d / l : Vec3::up();
}

// When the list is full the new particle is dropped and the older ones live out their time.
void CarEffects::add(const Live& p) {
    if (live_.size() < kMaxParticles) live_.push_back(p);
}

void CarEffects::update(const CarState& car, float dt, bool enabled) {
    if (dt <= 0) return;
    for (Live& p : live_) {
        p.age += dt;
        // The drag factor stops at 0 so that a long frame can't reverse the motion: drag 2.5 over
        // 0.5 s would give -0.25.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.drag * dt) + Vec3{0, -p.gravity * dt, 0};
        p.position += p.velocity * dt;
    }
    std::erase_if(live_, [](const Live& p) { return p.age >= p.life; });
    for (Piece& c : confetti_) {
        c.age += dt;
        // Light scraps: air holds them back, they tumble and drift as they fall.
        c.velocity = c.velocity * std::max(0.0f, 1.0f - 2.2f * dt) + Vec3{0, -5.0f * dt, 0};
        c.position += c.velocity * dt;
        c.angle += c.spin * dt;
    }
    std::erase_if(confetti_, [](const Piece& c) { return c.age >= c.life; });
    // Particles and confetti already in the air were moved above and fade out naturally. The debts
    // are cleared so that nothing left over is emitted when the effects resume.
    if (!enabled || !car.present) {
        smokeDue_ = dustDue_ = flameDue_ = 0;
        streaks_.clear();
        streaksShown_ = 0;
        return;
    }
    if (!extras_) {
        // Without the extras, smoke gets a copy of the car with no braking and no loose ground, so
        // neither rear wheel is skipped there. Dust, flame, speed lines and confetti are left out,
        // while the sparks and landing dust below still appear.
        CarState plain = car;
        plain.braking = 0;
        for (TyreContact& c : plain.rear) c.loose = false;
        smoke(plain, dt);
        streaks_.clear();
        streaksShown_ = 0;
    } else {
        smoke(car, dt);
        dust(car, dt);
        flame(car, dt);
        streaks(car, dt);
        if (car.finished) burst(car);
    }
    // Sparks where the car hit: ahead of it in the direction it was going.
    if (car.impact > 0) {
        // At 1 m/s or less the velocity gives no reliable direction, so the car's own heading is
        // used.
        Vec3 dir = car.velocity.sqrLength() > 1 ? car.velocity.normalized() : car.forward;
        Vec3 at = car.position + dir * 2.0f;
        // An impact of 5 gives 15 sparks; 2 would give 6 and is raised to 10, 20 would give 60 and
        // is cut to 40.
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
        // One second in the air gives 20 puffs; short hops still get 12, and long flights stop at
        // 36.
        int n = std::clamp(static_cast<int>(car.airTime * 20), 12, 36);
        for (int i = 0; i < n; ++i) {
            float a = random() * kTau;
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

// Tyre smoke: puffs from both rear wheels, more the harder the slide or the braking.
void CarEffects::smoke(const CarState& car, float dt) {
    const float skid = car.skid();
    if (skid <= 0.05f) {
        smokeDue_ = 0;
        return;
    }
    // At a skid of 0.5 the debt grows by 25 a second, about 0.42 a frame at 60 frames a second, so
    // the third frame emits a pair of puffs and carries 0.25 over.
    smokeDue_ += dt * (10.0f + 30.0f * skid);
    while (smokeDue_ >= 1) {
        smokeDue_ -= 1;
        for (int i = 0; i < 2; ++i) {
            if (car.rear[i].loose) continue;  // loose ground throws dust, not smoke
            Live p;
            p.position = (i == 0 ? car.rearLeft() : car.rearRight()) + randomDir() * 0.2f +
                         Vec3{0, 0.25f, 0};
            p.velocity = car.velocity * 0.15f + Vec3{0, 0.8f, 0} + randomDir() * 0.6f;
            p.life = 1.0f + random() * 0.6f;
            p.size0 = 0.5f;
            p.size1 = 2.4f + random();
            float g = 0.82f + random() * 0.1f;
            // Opacity grows with the skid up to 0.5, reached at a skid of two thirds; a skid of
            // 0.4 gives 0.3.
            p.color = Color(g, g, g, 0.5f * std::min(1.0f, skid * 1.5f));
            p.drag = 1.5f;
            add(p);
        }
    }
}

// Dust kicked up behind a tyre running on grass, sand or snow at speed.
void CarEffects::dust(const CarState& car, float dt) {
    // The same wheel must be both on the ground and on loose ground; a loose surface under a
    // lifted wheel doesn't count.
    const bool off =
        (car.rear[0].onGround && car.rear[0].loose) || (car.rear[1].onGround && car.rear[1].loose);
    if (!off || car.speedKmh < 15) {
        dustDue_ = 0;
        return;
    }
    // The rate per wheel is 27 puffs a second at 60 km/h and stops rising at 112 km/h, where it
    // reaches 40.
    dustDue_ += dt * std::min(12.0f + car.speedKmh * 0.25f, 40.0f);
    while (dustDue_ >= 1) {
        dustDue_ -= 1;
        for (const TyreContact& c : car.rear) {
            if (!c.onGround || !c.loose) continue;
            Live p;
            p.position = c.point + randomDir() * 0.25f + c.normal * 0.2f;
            p.velocity = car.velocity * -0.1f + c.normal * (1.0f + random()) + randomDir() * 0.8f;
            p.life = 0.9f + random() * 0.6f;
            p.size0 = 0.6f;
            p.size1 = 2.2f + random();
            p.color = Color(0.7f, 0.62f, 0.48f, 0.45f);
            p.drag = 2.0f;
            p.gravity = 0.6f;
            add(p);
        }
    }
}

// The boost's flame: short-lived hot puffs shot back out of the exhaust.
void CarEffects::flame(const CarState& car, float dt) {
    if (!car.boosting) {
        flameDue_ = 0;
        return;
    }
    // With lives of 0.14 to 0.26 s, 90 puffs a second keep about 18 in the air at once.
    flameDue_ += dt * 90.0f;
    while (flameDue_ >= 1) {
        flameDue_ -= 1;
        Live p;
        p.position = car.exhaust() + randomDir() * 0.05f;
        // Starts from the car's own velocity so the flame stays with the exhaust: at 50 m/s
        // straight ahead the puffs still travel forward at 37 to 42 m/s, before the random spread.
        p.velocity = car.velocity + car.forward * -(8.0f + random() * 5.0f) + randomDir() * 0.7f;
        p.life = 0.14f + random() * 0.12f;
        p.size0 = 0.75f;
        p.size1 = 0.2f;
        const float hot = random();
        p.color = hot < 0.3f ? Color(0.55f, 0.75f, 1.0f, 0.95f)  // the blue core
                             : Color(1.0f, 0.55f + 0.3f * random(), 0.15f, 0.9f);
        add(p);
    }
}

// Confetti over the finish: a burst of bright scraps that tumble down.
void CarEffects::burst(const CarState& car) {
    static constexpr Color palette[] = {{1, 0.2f, 0.25f, 1},     {1, 0.8f, 0.1f, 1},
                                        {0.2f, 0.8f, 0.3f, 1},   {0.2f, 0.55f, 1, 1},
                                        {0.85f, 0.3f, 0.95f, 1}, {1, 1, 1, 1}};
    // Each call starts the burst over, and update calls this on every frame with finished set, so
    // the flag has to last a single frame for the scraps to fall.
    confetti_.clear();
    for (size_t i = 0; i < kMaxConfetti; ++i) {
        Piece c;
        c.position = car.finishAt + randomDir() * 0.8f;
        Vec3 d = randomDir();
        // Makes the vertical part at least 0.4 before normalising, so every scrap is thrown
        // upwards.
        d.y = std::fabs(d.y) * 0.8f + 0.4f;
        c.velocity = d.normalized() * (4.0f + random() * 6.0f) + car.velocity * 0.3f;
        c.axis = randomDir();
        c.spin = (random() * 2 - 1) * 12.0f;
        c.angle = random() * kTau;
        c.life = 2.5f + random() * 1.5f;
        c.color = palette[i % std::size(palette)];
        confetti_.push_back(c);
    }
}

// Speed lines: streaks hung in the air round the car's path ahead; the car passes them and
// new ones are put ahead. They show above kSpeedLinesFromKmh or while boosting.
void CarEffects::streaks(const CarState& car, float dt) {
    const float kmh = car.speedKmh;
    // Rises from 0 at the threshold to 1 at 50 km/h above it; a boost above 40 km/h lifts it to at
    // least 0.8.
    const float want = std::clamp((kmh - kSpeedLinesFromKmh) / 50.0f, 0.0f, 1.0f);
    const float target = car.boosting && kmh > 40 ? std::max(want, 0.8f) : want;
    // Eases towards the target at a pace independent of the frame rate: about 8% of the gap per
    // frame at 60 frames a second, 63% in 0.2 s.
    streaksShown_ += (target - streaksShown_) * (1 - std::exp(-5.0f * dt));
    // The speed test also protects the normalising below from a velocity close to zero.
    if (streaksShown_ < 0.01f || car.velocity.sqrLength() < 1) {
        streaks_.clear();
        return;
    }
    streakDir_ = car.velocity.normalized();
    // On a level path lift comes out as straight up, which is what lets place favour the space
    // above the car.
    const Vec3 side = across(streakDir_), lift = cross(side, streakDir_).normalized();
    const float mps = car.velocity.length();
    auto place = [&](Streak& s, float ahead) {
        // Round the path, on both sides and above: not under the road.
        const float a = (random() * 1.5f - 0.25f) * kTau * 0.5f;
        const float r = 2.5f + random() * 4.0f;
        s.position = car.position + streakDir_ * ahead + side * (std::cos(a) * r) +
                     lift * (std::sin(a) * r * 0.6f + 0.8f);
        // Longer at speed: 3 to 5 m at 50 m/s.
        s.length = mps * (0.06f + random() * 0.04f);
    };
    // The first streaks are spread from 5 to 45 m ahead, so the effect doesn't start as one
    // distant cluster.
    while (streaks_.size() < kSpeedLines) {
        Streak s;
        place(s, 5.0f + random() * 40.0f);
        streaks_.push_back(s);
    }
    // Streaks stay where they were put. One more than 8 m behind, or over 60 m away after a turn
    // or a jump in position, is placed again 30 to 45 m ahead, which is within both bounds.
    for (Streak& s : streaks_)
        if (dot(s.position - car.position, streakDir_) < -8.0f ||
            distance(s.position, car.position) > 60)
            place(s, 30.0f + random() * 15.0f);
}

// Adds to OUT without clearing it. Size runs evenly from size0 to size1 while opacity falls to
// nothing: halfway through its life, a puff growing from 0.5 to 2.4 measures 1.45 at half its
// opacity.
void CarEffects::append(std::vector<Particle>& out) const {
    for (const Live& p : live_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        Color c = p.color;
        c.a *= 1 - t;
        out.push_back({p.position, p.size0 + (p.size1 - p.size0) * t, c});
    }
}

void CarEffects::append(std::vector<Ribbon>& out) const {
    // Confetti left from before the extras were turned off is hidden here as well; update goes on
    // ageing it.
    if (!extras_) return;
    if (streaksShown_ > 0.01f)
        for (const Streak& s : streaks_)
            out.push_back({s.position,
                           s.position - streakDir_ * s.length,
                           0.12f,
                           {},
                           Color(1, 1, 1, 0.8f * streaksShown_),
                           0.15f});
    for (const Piece& c : confetti_) {
        // Full opacity until the last 0.6 s: a scrap with a life of 3 s is at half opacity at age
        // 2.7.
        const float fade = std::clamp((c.life - c.age) / 0.6f, 0.0f, 1.0f);
        // A small square tumbling about its axis.
        const Vec3 a = across(c.axis), b = cross(c.axis, a).normalized();
        // a and b span the plane at right angles to the axis, so the face normal n turns about the
        // axis as the angle grows.
        const Vec3 n = (a * std::cos(c.angle) + b * std::sin(c.angle)).normalized();
        // Lies in the scrap's face, at right angles to both n and the axis. It is half the scrap's
        // length, so the ribbon runs 0.18 from end to end.
        const Vec3 t = cross(n, c.axis).normalized() * 0.09f;
        Color col = c.color;
        col.a *= fade;
        out.push_back({c.position - t, c.position + t, 0.16f, n, col, 1});
    }
}

}  // namespace sd::gfx
