/*
 * Keeps the listener's volume and pause state, a clock that stops during pauses, and a record of
 * playbacks. Sources report through record, which also forwards audible one-shots to the output if
 * one is attached; clips a source plays as its own reach the output through draw instead.
 */
#include "platform/audio/Audio.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"

namespace sd {

void Audio::setVolume(float v) {
    // Infinities are refused here too, not clamped.
    if (!std::isfinite(v)) {
        logWarning(cat("Listener volume ", v, " is not a number; keeping ", volume_));
        return;
    }
    volume_ = clamp01(v);
}

void Audio::setPaused(bool on) {
    // Pausing twice must not move pausedSince_, or the time already spent paused would be lost.
    if (on == paused_) return;
    double now = engine_->time().unscaledTime;
    if (on)
        pausedSince_ = now;
    else
        pausedTotal_ += now - pausedSince_;
    paused_ = on;
}

double Audio::audioTime() const {
    double now = engine_->time().unscaledTime;
    // While paused, now cancels out and the result stands still. Paused at 10 and resumed at 14,
    // the clock reads 10 throughout, then 16 at time 20.
    return now - pausedTotal_ - (paused_ ? now - pausedSince_ : 0.0);
}

int Audio::playCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void Audio::clearRecord() {
    playbacks_.clear();
    counts_.clear();
    total_ = 0;
}

void Audio::record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot) {
    Playback p;
    p.clip = clip.name;
    p.source = source.gameObject().path();
    p.time = engine_->time().time;
    p.volume = volume;
    p.heardVolume = (source.mute || paused_) ? 0.0f : volume * volume_;
    p.oneShot = oneShot;
    p.paused = paused_;
    // Only the detailed record is bounded; the counts below go on growing.
    if (playbacks_.size() >= kMaxRecorded) playbacks_.pop_front();
    playbacks_.push_back(std::move(p));
    auto it = counts_.find(clip.name);
    if (it == counts_.end())
        counts_.emplace(clip.name, 1);
    else
        ++it->second;
    ++total_;
    if (output_ && oneShot && !source.mute && volume > 0)
        output_->onOneShot(clip, volume, source.transform().position());
}

void Audio::draw() {
    if (!output_) return;
    AudioFrame frame;
    frame.listenerVolume = volume_;
    frame.paused = paused_;
    for (AudioSource* s : engine_->findObjectsOfType<AudioSource>()) {
        if (!s->isPlaying()) continue;
        frame.sources.push_back({s->id(), s->clip.name, s->mute ? 0.0f : s->volume, s->pitch,
                                 s->loop, s->transform().position()});
    }
    // Sent even with no sources, so the output can see that playback has ended.
    output_->onFrame(frame);
}

}  // namespace sd
