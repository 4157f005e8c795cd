#pragma once
// The window's model of trails and particle bursts, kept apart from drawing so it can be
// checked without a display.
//
// A trail remembers where its object has been (in game time) while it emits and forgets each
// point `time` seconds after it was left; a trail that stops emitting fades out as its points
// age. A burst places each particle along a direction fixed by the system, its start count and
// the particle's index, at startSpeed × age from the system, shrinking to nothing at the end
// of its life.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace sd {
class ParticleSystem;
class TrailRenderer;
}  // namespace sd

namespace sd::gfx {

struct TrailPoint {
    Vec3 position;
    double time = 0;  // game time when the object passed it
};

class TrailHistory {
  public:
    static constexpr float kMinSpacing = 0.1f;  // units between remembered points
    static constexpr size_t kMaxPoints = 512;

    // Records the object at POS at game time NOW (while EMITTING) and drops points older
    // than LIFETIME seconds.
    void update(Vec3 pos, double now, bool emitting, float lifetime);
    const std::deque<TrailPoint>& points() const { return points_; }

  private:
    std::deque<TrailPoint> points_;
};

struct Particle {
    Vec3 position;
    float size = 0;
    Color color;
};

// A flat strip from `from` to `to`, `width` across: lying in the plane whose normal is
// `normal`, or turned to face the camera when `normal` is zero. Its alpha runs from `color`'s
// at `from` to `tailAlpha` times that at `to`. Skid marks, speed lines and confetti.
struct Ribbon {
    Vec3 from, to;
    float width = 0.1f;
    Vec3 normal;
    Color color;
    float tailAlpha = 1;
};

// Glints on the spinning pickups (coins) within REACH of EYE at game time NOW: every so
// often a small bright star flashes at a point of each one's rim, at most MAXCOINS of the
// nearest. Made afresh each frame from the time, so it keeps no state.
void coinSparkles(Engine& engine, Vec3 eye, double now, float reach, size_t maxCoins,
                  std::vector<Particle>& out);

// The live particles of SYSTEM at game time NOW (empty when it is not playing).
void burstParticles(const ParticleSystem& system, double now, std::vector<Particle>& out);

// Keeps one history per trail renderer and forgets the trails that are gone.
class TrailSet {
  public:
    void update(Engine& engine);
    // NULL when the trail has no history yet.
    const TrailHistory* find(const TrailRenderer& trail) const;
    size_t size() const { return trails_.size(); }

  private:
    static uint64_t key(ObjectId id) {
        return (static_cast<uint64_t>(id.index) << 32) | id.generation;
    }
    std::unordered_map<uint64_t, TrailHistory> trails_;
};

}  // namespace sd::gfx
