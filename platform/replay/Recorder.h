#pragma once
// Recording and playing back a run's inputs.
//
// The Recorder keeps, from the frame after begin() on, the current car's controls at every
// fixed step (what the car's driver -- the device controls, the on-screen pedal, a scripted
// driver or the autopilot -- left for the physics), its pose every few steps, and each frame's
// length and key and mouse-button edges, and the taps and clicks a script handles between
// frames. The Player feeds them back: a ReplayDriver on the current car sets the recorded
// controls in each fixed step, the edges go to Input before the frame they were seen in, and
// the script's actions are handled at the same moment they were.
// Both count frames and steps from their begin(), which the caller makes a fresh scene load
// with the recorded seed and preferences, so the run follows the same course.
#include <functional>

#include "platform/core/Engine.h"
#include "platform/replay/ReplayFile.h"

namespace sd {
class PreferenceStore;
}

namespace sd::replay {

// Every stored preference, as a replay keeps them; and the store set to exactly those.
std::vector<PrefValue> snapshotPrefs(const PreferenceStore& prefs);
void restorePrefs(PreferenceStore& prefs, const std::vector<PrefValue>& values);

class Recorder : public System {
  public:
    explicit Recorder(Engine& engine) : engine_(engine) {}
    // Starts recording into HEAD (build, seed, fps, scene and preferences already set).
    void begin(Replay head);
    bool recording() const { return on_; }
    // Stops; the replay with its frame count and the end of the run (the scene, the car, the
    // saved game).
    Replay finish();
    // Fixed steps recorded so far.
    std::uint32_t steps() const { return static_cast<std::uint32_t>(r_.steps.size()); }
    // The bytes held so far, roughly (a bound on a recording nobody ends).
    std::size_t heldBytes() const;
    // Notes an action handled at once between frames (a test script's tap, press, toggle or
    // slider); it goes with the frame about to run, and a playback handles it before that frame.
    void note(Event e);

    void fixedStep(float) override;
    void inputPhase() override;

  private:
    // P as a fraction of the screen now (which the replay notes as its screen).
    Vec2 fractionOf(Vec2 p);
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
    // For a caller that runs the frames itself (the window): feeds the next frame's inputs and
    // gives its length; none once the replay is over (the car's replay drivers are let go).
    std::optional<float> nextFrame();
    // The recorded controls of the fixed step now running (rest after the last).
    Controls controls() const;

    void fixedStep(float) override;

  private:
    void feedFrame();
    void handleAtOnce(const Event& e);
    void finishEvents();
    // E's position on the screen now.
    Vec2 onScreen(const Event& e) const;
    float frameTime() const;
    Engine& engine_;
    Replay r_;
    bool on_ = false;
    long startFrame_ = 0;
    std::size_t step_ = 0;
    std::size_t nextEvent_ = 0;
};

// The current car's world position (the end of a run's course); none without a car.
std::optional<Vec3> currentCarPosition();

// A transform's pose as the file keeps it, and back.
Pose poseOf(Vec3 position, Quat rotation);
Quat rotationOf(const Pose& p);
// Where the recorded car was STEP fixed steps after the recording began, between the two
// nearest poses (held at the first and the last); none without poses.
struct PoseAt {
    Vec3 position;
    Quat rotation;
};
std::optional<PoseAt> poseAt(const Replay& r, double step);

}  // namespace sd::replay
