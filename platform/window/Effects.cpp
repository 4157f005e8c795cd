/*
 * Computes trail points, burst particles and coin glints for one moment of game time, without
 * drawing anything. The two particle functions append to the caller's vector and keep nothing
 * between calls: hashed seeds stand in for stored random numbers, so a particle holds its
 * direction and speed for its whole life. Trails do carry state, which TrailSet::update moves
 * forward and find then reads.
 */
#include "platform/window/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/look/LookMotion.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/Renderer.h"
#include "platform/look/TrailRenderer.h"

namespace sd::gfx {

void TrailHistory::update(Vec3 pos, double now, bool emitting, float lifetime) {
    // Points lie oldest first, so ageing stops at the first one young enough. It runs before the
    // emitting test so that a trail that has stopped emitting still drains.
    while (!points_.empty() && now - points_.front().time > static_cast<double>(lifetime))
        points_.pop_front();
    if (!emitting) return;
    if (points_.empty() || distance(points_.back().position, pos) >= kMinSpacing) {
        points_.push_back({pos, now});
        if (points_.size() > kMaxPoints) points_.pop_front();
    } else {
        // Standing still: the newest point follows the object rather than piling up.
        points_.back() = {pos, now};
    }
}

namespace {

// A well-mixed 32-bit hash (for particle directions that stay the same from frame to frame).
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps 24 bits, as many as a float holds exactly; both 0 and 1 can come out.
float unit(uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff); }

Vec3 direction(uint32_t seed) {
    // Uniform on the sphere: z in -1..1, angle around it.
    float z = unit(mix(seed)) * 2 - 1;
    float a = unit(mix(seed ^ 0x9e3779b9U)) * 6.2831853f;
    // Rounding could take 1 - z * z just below zero, whose square root is NaN.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

}  // namespace

void burstParticles(const ParticleSystem& ps, double now, std::vector<Particle>& out) {
    if (!ps.isPlaying() || ps.burstCount <= 0 || ps.startLifetime <= 0) return;
    const double elapsed = now - ps.startTime();
    if (elapsed < 0) return;
    const double life = ps.startLifetime;
    const double period = ps.duration > 0.01f ? ps.duration : 0.01;
    // Looping systems start a burst every period; older bursts live on until their end.
    long newest = ps.loop ? static_cast<long>(std::floor(elapsed / period)) : 0;
    // Skips bursts that have already died. With period 2, life 3 and elapsed 5, newest is 2 and
    // oldest is 1; burst 1 is exactly 3 old, so the age test drops it and burst 2 is drawn at age
    // 1. The max prevents negative burst numbers during the first lifetime.
    long oldest =
        ps.loop ? std::max(0L, static_cast<long>(std::floor((elapsed - life) / period))) : 0;
    const Vec3 origin = ps.transform().position();
    const int count = std::min(ps.burstCount, 1000);
    for (long b = oldest; b <= newest; ++b) {
        double age = elapsed - static_cast<double>(b) * (ps.loop ? period : 0);
        if (age < 0 || age >= life) continue;
        float t = static_cast<float>(age / life);
        // Play count and burst number enter the seed, so replays and loops scatter differently
        // while the frames of one burst agree.
        uint32_t seed =
            mix(ps.id().index * 7919U + static_cast<uint32_t>(ps.playCount()) * 104729U +
                static_cast<uint32_t>(b) * 15485863U);
        for (int i = 0; i < count; ++i) {
            uint32_t s = mix(seed + static_cast<uint32_t>(i));
            float speed = ps.startSpeed * (0.6f + 0.4f * unit(mix(s ^ 0x51ed27U)));
            Particle p;
            p.position = origin + direction(s) * (speed * static_cast<float>(age));
            p.size = ps.startSize * (1 - t);
            p.color = ps.startColor;
            // Alpha falls slowly at first: at half life the size is halved but three quarters of
            // the alpha remains.
            p.color.a *= 1 - t * t;
            out.push_back(p);
        }
    }
}

void coinSparkles(Engine& engine, Vec3 eye, double now, float reach, size_t maxCoins,
                  std::vector<Particle>& out) {
    struct Near {
        const LookMotion* look;
        float distance;
    };
    std::vector<Near> near;
    for (LookMotion* m : engine.findObjectsOfType<LookMotion>()) {
        if (m->spinSpeed == 0 || !m->isActiveAndEnabled()) continue;
        const float d = distance(m->transform().position(), eye);
        if (d < reach) near.push_back({m, d});
    }
    if (near.size() > maxCoins) {
        // Moves the nearest maxCoins to the front, in no particular order, which is cheaper than a
        // full sort.
        std::nth_element(near.begin(), near.begin() + static_cast<long>(maxCoins), near.end(),
                         [](const Near& a, const Near& b) { return a.distance < b.distance; });
        near.resize(maxCoins);
    }
    constexpr double kPeriod = 1.1;  // seconds between a coin's glints
    constexpr double kFlash = 0.24;  // seconds a glint lasts
    for (const Near& n : near) {
        const LookMotion& m = *n.look;
        const uint32_t id = mix(m.id().index * 2654435761U + m.id().generation);
        // Shifts each coin's clock by up to one period so that they do not all flash together.
        // Phase and glint number both come from t, so the rim point changes as the phase wraps,
        // when the glint has no brightness.
        const double t = now + unit(id) * kPeriod;
        const double phase = std::fmod(t, kPeriod);
        if (phase >= kFlash) continue;
        float radius = 0.5f;
        if (const Renderer* r = m.gameObject().getComponentInChildren<Renderer>())
            radius = std::max(r->size.x, r->size.y) * 0.5f;
        // A point on the rim, a different one each glint, turned with the coin's spin.
        const uint32_t glint = mix(id + static_cast<uint32_t>(t / kPeriod) * 40503U);
        const float rim = unit(glint) * 6.2831853f;
        const Quat turn = m.transform().rotation() * Quat::euler(0, m.spinAt(now), 0);
        const Vec3 at = m.transform().position() + Vec3{0, m.liftAt(now), 0} +
                        turn * Vec3{std::cos(rim) * radius, std::sin(rim) * radius, 0};
        // Half a sine wave: 0 at the start, 1 at 0.12 s and 0 again at 0.24 s.
        const float k = static_cast<float>(std::sin(phase / kFlash * 3.14159265));
        out.push_back({at, radius * 1.6f * k, Color(1, 0.92f, 0.55f, 0.45f * k)});
        out.push_back({at, radius * 0.55f * k, Color(1, 1, 1, k)});
    }
}

void TrailSet::update(Engine& engine) {
    const double now = engine.time().time;
    std::unordered_map<uint64_t, TrailHistory> next;
    for (TrailRenderer* t : engine.findObjectsOfType<TrailRenderer>()) {
        uint64_t k = key(t->id());
        auto it = trails_.find(k);
        TrailHistory h = it != trails_.end() ? std::move(it->second) : TrailHistory{};
        h.update(t->transform().position(), now, t->emitting && t->isActiveAndEnabled(), t->time);
        next.emplace(k, std::move(h));
    }
    // Histories not moved into next die with the old map, and so do pointers that find returned
    // earlier.
    trails_ = std::move(next);
}

const TrailHistory* TrailSet::find(const TrailRenderer& trail) const {
    auto it = trails_.find(key(trail.id()));
    return it == trails_.end() ? nullptr : &it->second;
}

}  // namespace sd::gfx
