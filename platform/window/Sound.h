#pragma once
// The game's sounds, made in code: each clip name the scenes play gets a short synthesised
// sound (coin, save point, click, beep, explosion, siren, helicopter; any other name a short
// blip), looping sources loop theirs, and a source playing the "engine" clip is an engine
// tone whose pitch follows the current car's speed. Everything follows the listener's volume
// and pause.
//
// SoundMixer is the part that makes samples (checked without a sound card); SoundOutput
// plays them through SDL2 audio and is what the window attaches to the Audio service.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"

namespace sd::sound {

using Samples = std::shared_ptr<const std::vector<float>>;

// The kind of sound a clip name asks for, from words in it ("CoinSound" is a coin).
enum class Voice {
    Coin, SavePoint, Click, Beep, Explosion, Siren, Helicopter, Engine, Blip, Squeal, Boost, Impact,
    Thump  // a landing: a low, soft thump
};
Voice voiceFor(std::string_view clipName);

// Mono samples in -1..1 at RATE of the sound of KIND (one cycle of it for looping sounds).
std::vector<float> synthesize(Voice kind, int rate);

// The engine tone's fundamental frequency at SPEEDKMH: the revs climb through five gears and
// drop at each change; THROTTLE adds a little.
float engineFrequency(float speedKmh, float throttle = 0);

// The player's car, for the sounds that follow it.
struct CarSound {
    float speedKmh = 0, throttle = 0;
    float slide = 0;     // 0..1: tyre squeal
    bool boosting = false;
    float impact = 0;    // m/s lost in a hit this frame: a thud
    bool landed = false;  // a touch-down after a jump: a thump, louder the longer the jump
    float braking = 0;    // 0..1: braking hard, the tyres screech as in a slide
    float airTime = 0;    // seconds of the jump that ended, when landed
};

// How loud a car's sounds are from what it did: the tyres' screech (a slide or hard
// braking), a hit's thud (by the speed it lost), a landing's thump (by its time in the air).
float screechVolume(const CarSound& car);
float impactVolume(float impact);
float landingVolume(float airTime);

class SoundMixer {
  public:
    explicit SoundMixer(int rate) : rate_(rate) {}

    int rate() const { return rate_; }
    // A one-shot of CLIP at VOLUME (before the listener volume).
    void oneShot(std::string_view clip, float volume);
    // The frame's state: listener, playing sources, and the car's speed for the engine tone.
    void frame(const AudioFrame& frame, float carSpeedKmh);
    // The car's own sounds: revs, squeal and boost follow it; hits and landings thud once.
    void car(const CarSound& car);
    // Adds the next N frames of stereo sound into OUT (2 × N floats, interleaved).
    void mix(float* out, size_t frames);

    size_t voiceCount() const { return oneShots_.size() + loops_.size(); }
    const Samples& samplesFor(Voice v);

  private:
    struct OneShot {
        Samples samples;
        size_t pos = 0;
        float volume = 1;
    };
    struct Loop {
        Samples samples;
        double pos = 0;
        float volume = 0;
        float pitch = 1;
        bool alive = true;
    };
    int rate_;
    std::unordered_map<int, Samples> bank_;
    std::vector<OneShot> oneShots_;
    std::unordered_map<uint64_t, Loop> loops_;       // by source
    std::unordered_map<uint64_t, bool> playedOnce_;  // non-looping sources already started
    float listener_ = 1;
    float listenerNow_ = 1;  // eased towards listener_ to avoid clicks
    bool paused_ = false;
    float engineVolume_ = 0, engineVolumeNow_ = 0;
    float engineFreq_ = 40, engineFreqNow_ = 40;
    double enginePhase_ = 0;
    float throttle_ = 0;
    // Squeal and boost: loops whose loudness follows the car.
    struct CarLoop {
        double pos = 0;
        float volume = 0, volumeNow = 0;
    };
    CarLoop squeal_, boost_;
};

// SDL2 audio device playing a SoundMixer. Without a sound device it stays silent (a warning
// is logged once) and the game goes on.
class SoundOutput final : public AudioOutput {
  public:
    explicit SoundOutput(Engine& engine);
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool open() const { return device_ != 0; }
    void onOneShot(const AudioClip& clip, float volume, Vec3 position) override;
    void onFrame(const AudioFrame& frame) override;
    // What the player's car did in the last simulated frame.
    void car(const CarSound& car);

  private:
    static void callback(void* self, uint8_t* stream, int len);
    Engine& engine_;
    std::mutex mutex_;  // the mixer is shared with the audio thread
    SoundMixer mixer_;
    uint32_t device_ = 0;
    bool initialised_ = false;
};

}  // namespace sd::sound
