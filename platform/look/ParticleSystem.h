#pragma once
// A particle effect, described for the window to draw as a simple burst: `burstCount`
// particles leave the object at `startSpeed` in random directions when it starts playing, live
// `startLifetime` seconds and shrink away; a looping system starts a new burst every
// `duration` seconds. Time is game time.
//
// play() on a system already playing changes nothing, as on the original engine; with
// `playOnAwake` the system restarts each time it becomes enabled and active. Deactivating
// the object stops it.
#include "platform/core/Object.h"

namespace sd {

class ParticleSystem : public Behaviour {
    SD_COMPONENT(ParticleSystem, Behaviour)
  public:
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.5f;
    Color startColor = Color::white();
    int burstCount = 30;

    static void describe(Describe<ParticleSystem>& d) {
        d.field("duration", &ParticleSystem::duration)
            .field("loop", &ParticleSystem::loop)
            .field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("startLifetime", &ParticleSystem::startLifetime)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("startSize", &ParticleSystem::startSize)
            .field("startColor", &ParticleSystem::startColor)
            .field("burstCount", &ParticleSystem::burstCount)
            .op("play", &ParticleSystem::play)
            .op("stop", &ParticleSystem::stop);
    }

    void play();
    void stop();
    // Started and not stopped, on an active object, and (unless looping) its last particles
    // are still alive: less than duration + startLifetime since it started.
    bool isPlaying() const;
    // Game time of the latest start, and how many times it started.
    double startTime() const { return startedAt_; }
    int playCount() const { return playCount_; }

    void onEnable() override;
    void onDisable() override;

  private:
    void restart();
    bool playing_ = false;
    double startedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace sd
