#pragma once
// The car's particles, made by the window from what the car does (CarFeel): tyre smoke
// from the rear wheels while it slides, sparks where it hits something, dust round it when it
// lands a jump. They live in game time (standing still while the game is paused) and are
// drawn with the particle bursts. Nothing of this reaches the game.
#include <cstdint>
#include <vector>

#include "platform/window/CarFeel.h"
#include "platform/window/Effects.h"

namespace sd::gfx {

class CarEffects {
  public:
    static constexpr size_t kMaxParticles = 600;

    // Ages the particles by DT seconds and adds the new ones CAR asks for (none when
    // ENABLED is false: the lowest quality level).
    void update(const CarState& car, float dt, bool enabled);
    void append(std::vector<Particle>& out) const;
    size_t size() const { return live_.size(); }
    void clear() { live_.clear(); }

  private:
    struct Live {
        Vec3 position, velocity;
        float age = 0, life = 1;
        float size0 = 0.5f, size1 = 1;
        Color color;
        float gravity = 0, drag = 0;
    };
    float random();  // 0..1
    Vec3 randomDir();
    void add(const Live& p);

    std::vector<Live> live_;
    uint32_t seed_ = 12345;
    float smokeDue_ = 0;
};

}  // namespace sd::gfx
