#pragma once
// The roads of the classic family, built from a list of steps read as the road goes on from its
// start: straights, slopes, gaps, curves, width and guard-rail changes, and what the next stretch
// carries (coins, hurdles, a checkpoint). Levels and the endless scene's road pieces are both
// built with it, so they look and drive alike.
//
// The road floats on pillars high above a sandy plain; falling off ends the run. Coins ("Coin")
// are spinning trigger discs, hurdles ("hurdle") loose crates and barrels that slow time when
// the car hits them, checkpoints ("checkpoint") glowing gates; the looks come from the model
// library.
#include <span>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/look/Material.h"

namespace content::classic {

struct Step {
    char kind = 'S';
    float a = 0;  // length, degrees, width or count
    float b = 0;  // rise, drop or length
};

// The steps, for tables of levels and pieces.
constexpr Step S(float len) { return {'S', len, 0}; }             // straight
constexpr Step U(float len, float rise) { return {'U', len, rise}; }  // slope up (a ramp before a gap)
constexpr Step D(float len, float drop) { return {'D', len, drop}; }  // slope down
constexpr Step G(float len, float drop) { return {'G', len, drop}; }  // gap; the road goes on DROP lower
constexpr Step L(float deg, float len) { return {'L', deg, len}; }    // curve to the left
constexpr Step R(float deg, float len) { return {'R', deg, len}; }    // curve to the right
constexpr Step W(float width) { return {'W', width, 0}; }             // road width from here on
constexpr Step C(int n) { return {'C', static_cast<float>(n), 0}; }   // N coins on the next stretch
constexpr Step H(int n) { return {'H', static_cast<float>(n), 0}; }   // N hurdles on the next stretch
constexpr Step K() { return {'K', 0, 0}; }                            // a checkpoint here
constexpr Step Rails(bool on) { return {'N', on ? 1.0f : 0.0f, 0}; }  // guard rails on or off

// Shared materials of every classic road.
struct RoadLook {
    sd::MaterialPtr road, pillar, crate, barrel, finish, chequer;
    RoadLook();
};

class RoadBuilder {
  public:
    // Builds under PARENT (a level root or a piece template), starting at the parent's origin,
    // heading along +z.
    RoadBuilder(sd::Scene& scene, sd::GameObject& parent, const RoadLook& look);

    void add(const Step& step);
    void add(std::span<const Step> steps) {
        for (const Step& s : steps) add(s);
    }
    // The finish: the finish-camera volume, the level-complete gate, a run-off and the stop volume.
    void finish();

    sd::Vec3 cursor() const { return cursor_; }
    float heading() const { return yaw_; }  // degrees about +y
    float width() const { return width_; }
    // Points along the middle of the road, one per stretch, for the autopilot.
    const std::vector<sd::Vec3>& waypoints() const { return waypoints_; }
    // The lowest and highest road points so far (for the failure volume).
    sd::Vec3 low() const { return lo_; }
    sd::Vec3 high() const { return hi_; }
    int coinCount() const { return coins_; }
    int hurdleCount() const { return hurdles_; }

  private:
    sd::GameObject& make(const std::string& name, sd::Vec3 pos, sd::Quat rot, sd::GameObject* parent = nullptr);
    void slab(float len, float rise, float widen = 0);
    void curve(float deg, float len, float sign);
    void dress(float len, float rise);
    void checkpoint();
    void volume(const std::string& name, const std::string& tag, float depth);
    void grow(sd::Vec3 p);

    sd::Scene& scene_;
    sd::GameObject& parent_;
    const RoadLook& look_;
    sd::Vec3 cursor_{};
    float yaw_ = 0;
    float width_ = 12;
    bool rails_ = true;
    int pendingCoins_ = 0, pendingHurdles_ = 0;
    int pieces_ = 0, coins_ = 0, hurdles_ = 0;
    float sinceGroundPillar_ = 0;
    std::vector<sd::Vec3> waypoints_;
    sd::Vec3 lo_{}, hi_{};
};

// How far below the road the plain lies, and how far below the road the failure volume waits.
constexpr float kPlainDepth = 60.0f;
constexpr float kFailDepth = 14.0f;

}  // namespace content::classic
