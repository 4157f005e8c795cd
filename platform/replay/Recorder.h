#pragma once
// Recording and playing back a run's inputs.
//
// The Recorder keeps, from the frame after begin() on, the current car's controls at every
// fixed step (what the car's driver -- the device controls, the on-screen pedal, a scripted
// driver or the autopilot -- left for the physics) and the key and mouse-button edges every
// frame. The Player feeds them back: a ReplayDriver on the current car sets the recorded
// controls in each fixed step, and the events go to Input before the frame they were seen in.
// Both count frames and steps from their begin(), which the caller makes a fresh scene load
// with the recorded seed and preferences, so the run follows the same course.
#include <functional>

#include "platform/core/Engine.h"
#include "platform/replay/ReplayFile.h"

namespace sd::replay {

class Recorder : public System {
  public:
    explicit Recorder(Engine& engine) : engine_(engine) {}
    // Starts recording into HEAD (build, seed, fps, scene and preferences already set).
    void begin(Replay head);
    bool recording() const { return on_; }
    // Stops; the replay with its frame count and the end of the run.
    Replay finish();

    void fixedStep(float) override;
    void inputPhase() override;

  private:
    Engine& engine_;
    Replay r_;
    bool on_ = false;
    long startFrame_ = 0;
};

class Player : public System {
  public:
    explicit Player(Engine& engine) : engine_(engine) {}
    // Plays R from the next frame on.
    void begin(Replay r);
    bool done() const;
    // Runs the replay's frames to its end (at most a bounded number while the game is
    // suspended); false when it could not reach the end.
    bool runToEnd(const std::function<void()>& afterFrame = {});
    // The recorded controls of the fixed step now running (rest after the last).
    Controls controls() const;

    void fixedStep(float) override;

  private:
    void feedFrame();
    Engine& engine_;
    Replay r_;
    bool on_ = false;
    long startFrame_ = 0;
    std::size_t step_ = 0;
    std::size_t nextEvent_ = 0;
};

// The current car's world position (the end of a run's course); none without a car.
std::optional<Vec3> currentCarPosition();

}  // namespace sd::replay
