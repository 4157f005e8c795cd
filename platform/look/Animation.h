#pragma once
// A simple clip player: play(name) starts a named clip (the default `clip` when the name is
// empty); it plays for `length` seconds of game time, or until stopped when `loop` is set.
// With `playAutomatically` the default clip starts each time the component becomes enabled
// and active; disabling the component or its object stops it. What the clip moves is content
// the window animates; here it is the record of what was played and when.
#include <string>

#include "platform/core/Object.h"

namespace sd {

class Animation : public Behaviour {
    SD_COMPONENT(Animation, Behaviour)
  public:
    std::string clip;  // default clip name
    float length = 1;  // seconds
    bool loop = false;
    bool playAutomatically = true;

    static void describe(Describe<Animation>& d) {
        d.field("clip", &Animation::clip)
            .field("length", &Animation::length)
            .field("loop", &Animation::loop)
            .field("playAutomatically", &Animation::playAutomatically)
            .op("play", &Animation::play)
            .op("stop", &Animation::stop);
    }

    void play(const std::string& name = {});
    void stop();
    bool isPlaying() const;
    const std::string& playingClip() const { return playingClip_; }
    double startTime() const { return startedAt_; }
    int playCount() const { return playCount_; }

    void onEnable() override;
    void onDisable() override;

  private:
    bool playing_ = false;
    std::string playingClip_;
    double startedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace sd
