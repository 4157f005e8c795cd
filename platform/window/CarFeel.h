#pragma once
// What the player's car is doing, read once per simulated frame for the window's feel: the
// engine tone's revs, tyre squeal, smoke and skid marks while it slides or brakes hard, sparks
// and a thud when it hits something, dust when it lands or runs off the road, a confetti
// burst when it passes a finish arch. Only the window reads the car this way; the game never
// sees it.
#include <vector>

#include "platform/core/Engine.h"

namespace sd::gfx {

// Where a rear tyre meets the ground (read by a ray down from its patch).
struct TyreContact {
    bool onGround = false;
    Vec3 point, normal{0, 1, 0};
    bool loose = false;  // on grass, sand, snow or dirt: it throws dust
};

struct CarState {
    bool present = false;
    Vec3 position, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Vec3 velocity;
    float speedKmh = 0, forwardKmh = 0;
    float throttle = 0;
    float slide = 0;          // 0 gripping .. 1 sliding hard (drift angle, handbrake)
    float braking = 0;        // 0 .. 1 braking hard at speed with the wheels down
    int wheelsOnGround = 0;
    bool boosting = false;
    float impact = 0;         // m/s of velocity lost at once this frame (a hit), else 0
    bool landed = false;      // touched down this frame after a jump
    float airTime = 0;        // of the jump that just ended (when landed) or is going on
    bool finished = false;    // reached a finish arch this frame (once per arch)
    Vec3 finishAt;            // where under the arch the confetti starts, when finished
    float halfTrack = 0.8f, rearAxleZ = -1.35f, frontAxleZ = 1.35f, groundY = -0.69f;
    TyreContact rear[2];  // left, right
    // The rear wheels' contact patches, in the world.
    Vec3 rearLeft() const { return position + right * -halfTrack + forward * rearAxleZ + up * groundY; }
    Vec3 rearRight() const { return position + right * halfTrack + forward * rearAxleZ + up * groundY; }
    // The exhaust: low at the back of the car.
    Vec3 exhaust() const {
        return position + forward * (rearAxleZ - 0.75f) + up * (groundY + 0.35f);
    }
    // How hard the tyres scrub the road: a slide or hard braking, 0..1.
    float skid() const { return std::max(slide, braking); }
};

// Whether a surface of this material name is loose ground (grass, sand, snow, dirt).
bool looseSurface(std::string_view materialName);

class CarFeel {
  public:
    // Reads the current car after a simulated frame of DT seconds (game time).
    const CarState& update(Engine& engine, float dt);
    const CarState& state() const { return state_; }

  private:
    struct Arch {
        Ref<GameObject> object;
        float halfWidth = 3, height = 6;
        float lastZ = 0;  // the car's distance in front of it last frame
        bool known = false, crossed = false;
    };
    void findArches(Engine& engine);
    void readContacts(Engine& engine, CarState& s);
    void checkFinish(CarState& s);

    CarState state_;
    const void* car_ = nullptr;  // the car read last frame (a different one starts afresh)
    Vec3 lastVelocity_;
    float air_ = 0;
    const Scene* archScene_ = nullptr;
    float archSearch_ = 0;  // seconds until the arches are looked for again
    std::vector<Arch> arches_;
};

}  // namespace sd::gfx
