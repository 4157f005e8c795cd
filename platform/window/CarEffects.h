#pragma once
// The car's particles, made by the window from what the car does (CarFeel): tyre smoke from
// the rear wheels while it slides or brakes hard, dust where a tyre runs on loose ground off
// the road, sparks where it hits something, dust round it when it lands a jump, a flame from
// the exhaust while it boosts, speed lines streaming past at high speed and a confetti burst
// over the finish arch. They live in game time (standing still while the game is paused) and
// are drawn with the particle bursts and trails. Nothing of this reaches the game.
#include <cstdint>
#include <vector>

#include "platform/window/CarFeel.h"
#include "platform/window/Effects.h"

namespace sd::gfx {

class CarEffects {
  public:
    static constexpr size_t kMaxParticles = 700;
    static constexpr size_t kMaxConfetti = 160;  // pieces of one burst
    static constexpr size_t kSpeedLines = 28;
    static constexpr float kSpeedLinesFromKmh = 110;  // speed lines start here (or a boost)

    // Ages the particles by DT seconds and adds the new ones CAR asks for (none when
    // ENABLED is false: the lowest quality level).
    void update(const CarState& car, float dt, bool enabled);
    // Off: only the smoke of a slide, sparks and landing dust (the benchmark's "before").
    void setExtras(bool on) { extras_ = on; }
    void append(std::vector<Particle>& out) const;
    // The speed lines and the confetti, as strips.
    void append(std::vector<Ribbon>& out) const;
    size_t size() const { return live_.size(); }
    size_t confetti() const { return confetti_.size(); }
    size_t speedLines() const { return streaksShown_ > 0.01f ? streaks_.size() : 0; }
    void clear() {
        live_.clear();
        confetti_.clear();
        streaks_.clear();
        streaksShown_ = 0;
    }

  private:
    struct Live {
        Vec3 position, velocity;
        float age = 0, life = 1;
        float size0 = 0.5f, size1 = 1;
        Color color;
        float gravity = 0, drag = 0;
    };
    struct Piece {  // a scrap of confetti, fluttering down
        Vec3 position, velocity, axis;
        float spin = 0, angle = 0, age = 0, life = 3;
        Color color;
    };
    struct Streak {  // a speed line, still in the world while the car passes it
        Vec3 position;
        float length = 2;
    };
    float random();  // 0..1
    Vec3 randomDir();
    void add(const Live& p);
    void smoke(const CarState& car, float dt);
    void dust(const CarState& car, float dt);
    void flame(const CarState& car, float dt);
    void burst(const CarState& car);
    void streaks(const CarState& car, float dt);

    std::vector<Live> live_;
    std::vector<Piece> confetti_;
    std::vector<Streak> streaks_;
    float streaksShown_ = 0;  // the lines' opacity, eased with the speed
    Vec3 streakDir_{0, 0, 1};
    bool extras_ = true;
    uint32_t seed_ = 12345;
    float smokeDue_ = 0, dustDue_ = 0, flameDue_ = 0;
};

}  // namespace sd::gfx
