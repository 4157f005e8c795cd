#pragma once
// What the player's car is doing, read once per simulated frame for the window's feel: the
// engine tone's revs, tyre squeal and smoke while it slides, sparks and a thud when it hits
// something, dust when it lands. Only the window reads the car this way; the game never
// sees it.
#include "platform/core/Engine.h"

namespace sd::gfx {

struct CarState {
    bool present = false;
    Vec3 position, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Vec3 velocity;
    float speedKmh = 0, forwardKmh = 0;
    float throttle = 0;
    float slide = 0;          // 0 gripping .. 1 sliding hard (drift angle, handbrake)
    int wheelsOnGround = 0;
    bool boosting = false;
    float impact = 0;         // m/s of velocity lost at once this frame (a hit), else 0
    bool landed = false;      // touched down this frame after a jump
    float airTime = 0;        // of the jump that just ended (when landed) or is going on
    float halfTrack = 0.8f, rearAxleZ = -1.35f, frontAxleZ = 1.35f, groundY = -0.69f;
    // The rear wheels' contact patches, in the world.
    Vec3 rearLeft() const { return position + right * -halfTrack + forward * rearAxleZ + up * groundY; }
    Vec3 rearRight() const { return position + right * halfTrack + forward * rearAxleZ + up * groundY; }
};

class CarFeel {
  public:
    // Reads the current car after a simulated frame of DT seconds (game time).
    const CarState& update(Engine& engine, float dt);
    const CarState& state() const { return state_; }

  private:
    CarState state_;
    const void* car_ = nullptr;  // the car read last frame (a different one starts afresh)
    Vec3 lastVelocity_;
    float air_ = 0;
};

}  // namespace sd::gfx
