#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace sd {

SD_REGISTER(AudioSource)

bool AudioSource::canPlay(const char* what) const {
    // Checked on the flags rather than isActiveAndEnabled(), so a sibling's awake can already
    // play on a source that is about to be enabled.
    if (enabled() && gameObject().activeInHierarchy()) return true;
    logWarning(cat("Cannot ", what, " on a disabled audio source (", gameObject().path(), ")"));
    return false;
}

void AudioSource::play() {
    if (clip.empty()) {
        logWarning(cat("Audio source ", gameObject().path(), " has no clip to play"));
        return;
    }
    if (!canPlay("play")) return;
    Audio& audio = engine().service<Audio>();
    playing_ = true;
    startedAt_ = audio.audioTime();
    audio.record(*this, clip, volume, false);
}

void AudioSource::stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
    if (!playing_ || !gameObject().activeInHierarchy() || !enabled()) return false;
    if (loop) return true;
    // A pitch of 0 (or below) never finishes the clip.
    if (pitch <= 0) return true;
    double elapsed = engine().service<Audio>().audioTime() - startedAt_;
    return elapsed < static_cast<double>(clip.length) / pitch;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.empty()) {
        logWarning(cat("playOneShot on ", gameObject().path(), " was given no clip"));
        return;
    }
    if (!canPlay("play a one-shot")) return;
    engine().service<Audio>().record(*this, oneShot, volume * volumeScale, true);
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { playing_ = false; }

}  // namespace sd
