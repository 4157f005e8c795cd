#pragma once
// The game clocks. Frame time is the unscaled frame time times the shared time scale; the
// fixed physics step is 0.02 s of scaled time.
namespace sd {

struct Time {
    float deltaTime = 0;           // scaled frame time
    float unscaledDeltaTime = 0;   // real (or simulated real) frame time
    float timeScale = 1;           // shared by every component
    double time = 0;               // game clock: sum of scaled frame times
    double unscaledTime = 0;       // sum of unscaled frame times
    float fixedDeltaTime = 0.02f;  // the physics step
    double fixedTime = 0;          // game time of the last fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // bounds the fixed steps taken in one frame
    long frameCount = 0;
    bool inFixedStep = false;      // true while fixed-step callbacks run
};

}  // namespace sd
