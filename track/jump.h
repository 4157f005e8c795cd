#pragma once
// Slow motion on the stunt levels. Sits on the player car: every frame it measures how far the
// car is below the current level's ramp (the stunt level template's "Mission N"/"ramp"), and
// once the car is 40 units or more below it the game runs at half speed for 3 s of game time
// (6 s of real time). It fires again at once if the car is still that far below.
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/WatchedPosition.h"

class jump : public sd::Behaviour {
    SD_COMPONENT(jump, sd::Behaviour)
  public:
    float distance = 0;    // the ramp's height minus the car's height, every frame
    bool onetime = false;  // the slow motion may start

    void start() override;
    void update() override;

    static void describe(sd::Describe<jump>& d) {
        d.field("distance", &jump::distance).field("onetime", &jump::onetime);
    }

  private:
    static constexpr float kDropForSlowMotion = 40.0f;
    static constexpr float kSlowTimeScale = 0.5f;
    static constexpr float kSlowSeconds = 3.0f;  // game time

    // The ramp of the stunt level stored under "stuntLevels", or null (warned once per cause).
    sd::GameObject* currentRamp();
    sd::Sequence slowMotion();

    std::string lastWarning_;
    // The ramp found for a level template, kept until the level or its index changes: the
    // lookup by path runs once per level, not every frame.
    sd::Ref<sd::GameObject> rampLevel_;
    int rampIndex_ = -1;
    sd::Ref<sd::GameObject> ramp_;
    sd::WatchedPosition rampPosition_;  // read again only when the ramp's chain is written
    // "modes" and "stuntLevels" as read at a preference revision (read again when it changes).
    const sd::PreferenceStore* prefsRead_ = nullptr;
    std::uint64_t prefsRevision_ = 0;
    int modes_ = 0, storedLevel_ = 0;
};
