#pragma once
// A sound emitter on a scene object: its own clip (play/stop, looping, play on enable) and
// one-shots of any clip. Every playback is recorded by the Audio service. A source that is
// disabled or on an inactive object plays nothing (a warning is logged), as on the original
// engine.
#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace sd {

class AudioSource : public Behaviour {
    SD_COMPONENT(AudioSource, Behaviour)
  public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes enabled and active

    static void describe(Describe<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("mute", &AudioSource::mute)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .op("play", &AudioSource::play)
            .op("stop", &AudioSource::stop);
    }

    // Starts `clip` from the beginning (restarts it when already playing).
    void play();
    void stop();
    // The source's own clip is playing: started, not stopped, and (unless looping) its length
    // divided by the pitch has not yet passed on the audio clock. One-shots do not count.
    bool isPlaying() const;
    // Plays CLIP once over whatever the source is doing; VOLUME scales the source volume.
    void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    void onEnable() override;
    void onDisable() override;

  private:
    bool canPlay(const char* what) const;
    bool playing_ = false;
    double startedAt_ = 0;  // audio clock
};

}  // namespace sd
