#pragma once
// The audio service: the listener's volume and pause flag, shared by every scene, and the
// record of every playback. Headless runs are silent and only record; the window attaches an
// AudioOutput that turns the records and the per-frame state into sound.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace sd {

class AudioSource;

// One playback as tests and the scenario runner see it.
struct Playback {
    std::string clip;
    std::string source;     // path of the source's object, "Root/Child"
    double time = 0;        // game clock when it was played
    float volume = 0;       // source volume times the one-shot scale
    float heardVolume = 0;  // volume times the listener volume; 0 when muted or paused
    bool oneShot = false;   // playOneShot, as opposed to play() of the source's own clip
    bool paused = false;    // the listener was paused
};

// A source that is playing its own clip, as the sound output needs it every frame.
struct PlayingSource {
    ObjectId id;
    std::string clip;
    float volume = 1;  // source volume (0 when muted); the listener volume is applied by the output
    float pitch = 1;
    bool loop = false;
    Vec3 position;
};

struct AudioFrame {
    float listenerVolume = 1;
    bool paused = false;
    std::vector<PlayingSource> sources;
};

// Implemented by the window's sound output.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // A one-shot started; VOLUME is before the listener volume, which arrives with each frame.
    virtual void onOneShot(const AudioClip& clip, float volume, Vec3 position) = 0;
    // Once per frame, in the draw phase.
    virtual void onFrame(const AudioFrame& frame) = 0;
};

class Audio final : public System {
  public:
    explicit Audio(Engine& engine) : engine_(&engine) {}

    // AudioListener.volume, 0..1; values outside are clamped, non-numbers ignored (warning).
    float volume() const { return volume_; }
    void setVolume(float v);
    // AudioListener.pause: while set nothing is heard and source playback time stands still.
    bool paused() const { return paused_; }
    void setPaused(bool on);

    // Seconds of unscaled time during which the listener was not paused; source playback
    // advances on this clock (sound ignores the time scale).
    double audioTime() const;

    // ---- Record ------------------------------------------------------------------------
    // The latest playbacks (at most kMaxRecorded, oldest dropped); counts stay exact.
    static constexpr size_t kMaxRecorded = 4096;
    const std::deque<Playback>& playbacks() const { return playbacks_; }
    int playCount(std::string_view clip) const;
    int totalPlays() const { return total_; }
    void clearRecord();

    // ---- Output ------------------------------------------------------------------------
    void setOutput(std::shared_ptr<AudioOutput> out) { output_ = std::move(out); }
    AudioOutput* output() const { return output_.get(); }

    // Called by AudioSource.
    void record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot);

    void draw() override;

  private:
    Engine* engine_;
    float volume_ = 1;
    bool paused_ = false;
    double pausedSince_ = 0;  // unscaled time when the pause began
    double pausedTotal_ = 0;  // unscaled seconds spent paused before that
    std::deque<Playback> playbacks_;
    std::map<std::string, int, std::less<>> counts_;
    int total_ = 0;
    std::shared_ptr<AudioOutput> output_;
};

}  // namespace sd
