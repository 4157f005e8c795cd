#pragma once
// The camera of a level's end: once its object is shown (the car passed the finish-camera
// volume) it circles the player's car slowly at a distance, looking at it, on the unscaled
// clock so the finish's slow motion does not slow the turn.
#include "platform/core/Engine.h"

class LevelEndCamera : public sd::Behaviour {
    SD_COMPONENT(LevelEndCamera, sd::Behaviour)
  public:
    float radius = 11.0f;
    float height = 4.5f;
    float degreesPerSecond = 24.0f;

    void onEnable() override;
    void lateUpdate() override;

    static void describe(sd::Describe<LevelEndCamera>& d) {
        d.field("radius", &LevelEndCamera::radius)
            .field("height", &LevelEndCamera::height)
            .field("degreesPerSecond", &LevelEndCamera::degreesPerSecond);
    }

  private:
    float angle_ = 0;  // degrees about the car, from behind it
    bool placed_ = false;
};
