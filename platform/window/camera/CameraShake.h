#pragma once
// A short shake of the view, for a hard landing: each kick adds to a "trauma" of 0..1 that
// wears off in about half a second; the picture moves by up to `kMaxOffset` units and rolls
// by up to `kMaxRollDeg` degrees, both growing with the square of the trauma (a small kick
// hardly shows, a big one does) and following smooth wobbles of the clock, so a frame rate
// does not change it. The window draws with it; the camera object never moves.
#include "platform/core/Math.h"

namespace sd {

class CameraShake {
  public:
    static constexpr float kMaxOffset = 0.3f;
    static constexpr float kMaxRollDeg = 2.2f;
    static constexpr float kDecay = 1.8f;  // trauma lost per second

    // Adds STRENGTH (0..1) to the trauma, which never goes past 1.
    void kick(float strength);
    // Runs the shake on by DT seconds.
    void update(float dt);
    float trauma() const { return trauma_; }
    Vec3 offset() const;
    float rollDeg() const;

  private:
    float trauma_ = 0;
    float clock_ = 0;
};

}  // namespace sd
