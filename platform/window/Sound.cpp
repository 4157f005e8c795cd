/*
 * Synthesises the game's sounds from formulas and mixes them into a stereo stream for SDL. Clip
 * names are mapped to a voice, and each voice's samples are made on first use and kept in a bank;
 * the engine alone is a live oscillator. The game side sets targets and queues one-shots through
 * frame, car and oneShot, while mix eases towards those targets sample by sample. SoundOutput
 * holds one mutex around each of these calls, because SDL asks for samples through a callback of
 * its own.
 */
#include "platform/window/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"

namespace sd::sound {

namespace {

constexpr float kTau = 6.2831853f;

bool has(const std::string& lower, std::string_view word) {
    return lower.find(word) != std::string::npos;
}

// A small deterministic noise source (explosions, rotor wash).
struct Noise {
    // The seed must not be zero, since xorshift would then stay at zero for good. Every sound
    // starts its own Noise from this seed, so a voice comes out the same each time.
    uint32_t state = 0x12345678u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffff) / 32767.5f - 1.0f;
    }
};

// Calls FN once per sample in order of time, so a lambda may carry state such as a filter or a
// phase from one sample to the next. The result is clipped to -1..1.
std::vector<float> tone(int rate, float seconds, auto&& fn) {
    size_t n = static_cast<size_t>(static_cast<float>(rate) * seconds);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        s[i] = std::clamp(fn(t, seconds), -1.0f, 1.0f);
    }
    return s;
}

// A straight rise to 1 over ATTACK, then a straight fall to 0 at LENGTH. Callers that pass a
// multiple of the sound's length keep this fall shallow and let their own exponential do most of
// the fading.
float env(float t, float attack, float length) {
    if (t < attack) return t / attack;
    return std::max(0.0f, 1 - (t - attack) / std::max(length - attack, 1e-3f));
}

}  // namespace

// The first match wins, so the order of the tests matters: "police_crash" is an Explosion, not a
// Siren, and "engine_boost" is the Engine. Thump is not reachable by name; only SoundMixer::car
// plays it.
Voice voiceFor(std::string_view clipName) {
    std::string n(clipName);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (has(n, "engine") || has(n, "motor")) return Voice::Engine;
    if (has(n, "coin") || has(n, "cash") || has(n, "money")) return Voice::Coin;
    if (has(n, "save") || has(n, "checkpoint")) return Voice::SavePoint;
    if (has(n, "click") || has(n, "button") || has(n, "tap")) return Voice::Click;
    if (has(n, "beep") || has(n, "count")) return Voice::Beep;
    if (has(n, "explo") || has(n, "blast") || has(n, "crash") || has(n, "bomb"))
        return Voice::Explosion;
    if (has(n, "siren") || has(n, "police")) return Voice::Siren;
    if (has(n, "heli")) return Voice::Helicopter;
    if (has(n, "skid") || has(n, "squeal") || has(n, "tyre")) return Voice::Squeal;
    if (has(n, "boost") || has(n, "nitro") || has(n, "nos")) return Voice::Boost;
    if (has(n, "impact") || has(n, "hit") || has(n, "thud")) return Voice::Impact;
    return Voice::Blip;
}

// Finds the gear whose range holds the speed and how far the revs have climbed in it. At 50 km/h
// the range is 35 to 65, so rpm is 0.5, the factor is 0.45 + 0.55 * 0.5 = 0.725 and the pitch is
// 32 + 87 = 119 Hz, plus up to 10 for the throttle. Reversing sounds like driving forwards.
float engineFrequency(float speedKmh, float throttle) {
    static constexpr float gearTop[] = {35, 65, 100, 140, 185};
    float v = std::clamp(std::fabs(speedKmh), 0.0f, 300.0f);
    float lo = 0, rpm = 1;
    for (float top : gearTop) {
        if (v < top) {
            rpm = (v - lo) / (top - lo);
            break;
        }
        lo = top;
    }
    // Above the last change the loop ends without a break; the revs drop to 0.7 and climb slowly,
    // reaching about 0.99 at the 300 km/h cap.
    if (v >= gearTop[4]) rpm = std::min(1.0f, 0.7f + (v - gearTop[4]) / 400.0f);
    // Low gear starts from idle; the higher ones start from where the change drops the revs.
    float from = lo == 0 ? 0.12f : 0.45f;
    return 32.0f + 120.0f * (from + (1 - from) * rpm) + 10.0f * std::clamp(throttle, 0.0f, 1.0f);
}

std::vector<float> synthesize(Voice kind, int rate) {
    switch (kind) {
        case Voice::Coin:  // two bright notes
            return tone(rate, 0.28f, [](float t, float len) {
                float f = t < 0.07f ? 988.0f : 1319.0f;
                return 0.45f * std::sin(kTau * f * t) * env(t, 0.005f, len);
            });
        case Voice::SavePoint:  // a rising arpeggio
            return tone(rate, 0.45f, [](float t, float len) {
                static constexpr float notes[3] = {523.25f, 659.25f, 783.99f};
                // The index changes at 0.12 and 0.24 s; the min holds the last note to the end,
                // where t / 0.12 would reach 3.
                float f = notes[std::min(2, static_cast<int>(t / 0.12f))];
                return 0.4f * std::sin(kTau * f * t) * env(t, 0.01f, len);
            });
        case Voice::Click:
            return tone(rate, 0.035f, [](float t, float len) {
                return 0.5f * std::sin(kTau * 1800.0f * t) * env(t, 0.001f, len);
            });
        case Voice::Beep:
            return tone(rate, 0.18f, [](float t, float len) {
                // The sign of the sine makes a square wave, with a peak of 0.35 * 0.6 = 0.21.
                return 0.35f * (std::sin(kTau * 880.0f * t) > 0 ? 1.0f : -1.0f) *
                       env(t, 0.005f, len) * 0.6f;
            });
        case Voice::Explosion: {
            Noise nz;
            float low = 0;
            return tone(rate, 1.2f, [&](float t, float len) {
                low += (nz.next() - low) * 0.08f;  // low-passed noise: a rumble
                float e = std::exp(-t * 3.5f) * env(t, 0.004f, len * 4);
                return 1.6f * low * e + 0.15f * std::sin(kTau * 55.0f * t) * e;
            });
        }
        case Voice::Siren:  // one 1.2 s wail up and down (looped)
            // One loop holds 650 * 1.2 = 780 whole cycles and the cosine term returns to zero, so
            // the wail repeats without a jump in phase.
            return tone(rate, 1.2f, [](float t, float) {
                // Frequency 650 + 350 sin(2 pi t / 1.2) Hz; the phase is its integral.
                float phase = 650.0f * t - 350.0f * 1.2f / kTau * (std::cos(kTau * t / 1.2f) - 1);
                return 0.3f * std::sin(kTau * phase);
            });
        case Voice::Helicopter: {  // rotor thumps on rushing noise, 0.5 s (looped)
            Noise nz;
            float low = 0;
            return tone(rate, 0.5f, [&](float t, float) {
                low += (nz.next() - low) * 0.15f;
                // Four beats of 0.125 s fill the half second exactly, which keeps the rhythm even
                // across the loop.
                float beat = std::fmod(t, 0.125f) / 0.125f;
                float thump = std::exp(-beat * 9.0f);
                return 0.8f * low * (0.3f + thump);
            });
        }
        case Voice::Squeal: {  // a tyre's screech: two close high tones wavering over hiss (looped)
            Noise nz;
            return tone(rate, 0.5f, [&](float t, float) {
                // The wobble makes three full turns in 0.5 s, and both tones also end on a whole
                // cycle (875 and 1105), so they join up when looped.
                float wobble = 1 + 0.02f * std::sin(kTau * 6.0f * t);
                return 0.22f * std::sin(kTau * 1750.0f * wobble * t) + 0.14f * std::sin(kTau * 2210.0f * t) +
                       0.08f * nz.next();
            });
        }
        case Voice::Boost: {  // a rushing roar (looped)
            Noise nz;
            float low = 0;
            return tone(rate, 0.6f, [&](float t, float) {
                low += (nz.next() - low) * 0.25f;
                return 0.7f * low + 0.1f * std::sin(kTau * 90.0f * t);
            });
        }
        case Voice::Impact: {  // a short low thud with a metallic knock
            Noise nz;
            float low = 0;
            return tone(rate, 0.35f, [&](float t, float len) {
                low += (nz.next() - low) * 0.12f;
                float e = std::exp(-t * 14.0f) * env(t, 0.002f, len * 2);
                return 1.4f * low * e + 0.35f * std::sin(kTau * 70.0f * t) * e +
                       0.12f * std::sin(kTau * 540.0f * t) * std::exp(-t * 30.0f);
            });
        }
        case Voice::Thump: {  // a low body thump falling in pitch, with a soft crunch
            Noise nz;
            float low = 0, phase = 0;
            return tone(rate, 0.4f, [&, rate](float t, float len) {
                low += (nz.next() - low) * 0.05f;
                // The phase is summed step by step because the pitch moves, from 95 Hz down to 40
                // Hz over the first 0.15 s; multiplying the current pitch by t would bend the
                // sweep.
                phase += (95.0f - 55.0f * std::min(t / 0.15f, 1.0f)) / static_cast<float>(rate);
                float e = std::exp(-t * 9.0f) * env(t, 0.004f, len * 2);
                return 0.7f * std::sin(kTau * phase) * e + 0.9f * low * std::exp(-t * 20.0f);
            });
        }
        case Voice::Engine:  // one cycle at 1 Hz is not used: the engine is a live oscillator
        case Voice::Blip:
            break;
    }
    // Blip, and Engine if it is ever asked for, end up here.
    return tone(rate, 0.09f, [](float t, float len) {
        return 0.35f * std::sin(kTau * 660.0f * t) * env(t, 0.004f, len);
    });
}

// Synthesis happens once per voice; later requests share the same read-only buffer.
const Samples& SoundMixer::samplesFor(Voice v) {
    int k = static_cast<int>(v);
    auto it = bank_.find(k);
    if (it == bank_.end())
        it = bank_.emplace(k, std::make_shared<const std::vector<float>>(synthesize(v, rate_)))
                 .first;
    return it->second;
}

void SoundMixer::oneShot(std::string_view clip, float volume) {
    Voice v = voiceFor(clip);
    // The engine has no recording to play once, so such a clip becomes a blip.
    if (v == Voice::Engine) v = Voice::Blip;
    if (oneShots_.size() >= 32) oneShots_.erase(oneShots_.begin());  // the oldest gives way
    oneShots_.push_back({samplesFor(v), 0, std::clamp(volume, 0.0f, 4.0f)});
}

// Takes the full list of playing sources each time: loops are marked dead, revived by the sources
// still listed, and the rest erased. A surviving loop keeps its position, so it plays on unbroken.
void SoundMixer::frame(const AudioFrame& f, float carSpeedKmh) {
    listener_ = std::clamp(f.listenerVolume, 0.0f, 1.0f);
    paused_ = f.paused;
    for (auto& [id, loop] : loops_) loop.alive = false;
    float engine = 0;
    std::unordered_map<uint64_t, bool> seen;
    for (const PlayingSource& s : f.sources) {
        // Index and generation together form the key, so ids that differ in either count as
        // separate sources.
        uint64_t key = (static_cast<uint64_t>(s.id.index) << 32) | s.id.generation;
        Voice v = voiceFor(s.clip);
        if (v == Voice::Engine) {
            // Several engine sources do not add up; the loudest sets the level of the single
            // oscillator.
            engine = std::max(engine, std::clamp(s.volume, 0.0f, 1.0f));
            continue;
        }
        if (s.loop) {
            Loop& l = loops_[key];
            if (!l.samples) l.samples = samplesFor(v);
            l.volume = std::clamp(s.volume, 0.0f, 4.0f);
            l.pitch = std::clamp(s.pitch, 0.1f, 4.0f);
            l.alive = true;
        } else {
            // A source playing its own clip once: sounded when it starts.
            if (!playedOnce_.count(key))
                oneShots_.push_back({samplesFor(v), 0, std::clamp(s.volume, 0.0f, 4.0f)});
            // Noted on every frame the source is listed, which stops it from sounding again; once
            // it has been missing for a frame, it may sound anew.
            seen[key] = true;
        }
    }
    playedOnce_ = std::move(seen);
    std::erase_if(loops_, [](const auto& kv) { return !kv.second.alive; });
    engineVolume_ = engine;
    // Uses the throttle from the latest call of car, which also sets this pitch; whichever of the
    // two runs last decides it.
    engineFreq_ = engineFrequency(carSpeedKmh, throttle_);
}

// Sliding and braking do not add up: full braking alone gives 0.45 * 0.85 = 0.38, a full slide
// 0.45.
float screechVolume(const CarSound& c) {
    return 0.45f * std::clamp(std::max(c.slide, c.braking * 0.85f), 0.0f, 1.0f);
}

// An impact of 5 gives 0.5; anything under 3 is raised to 0.3 so that it is still heard.
float impactVolume(float impact) { return impact > 0 ? std::clamp(impact / 10.0f, 0.3f, 1.2f) : 0; }

// One second in the air gives 0.55; the top is reached at about 2.3 s.
float landingVolume(float airTime) { return std::clamp(0.2f + airTime * 0.35f, 0.3f, 1.0f); }

void SoundMixer::car(const CarSound& c) {
    throttle_ = std::clamp(c.throttle, 0.0f, 1.0f);
    engineFreq_ = engineFrequency(c.speedKmh, throttle_);
    squeal_.volume = screechVolume(c);
    boost_.volume = c.boosting ? 0.35f : 0.0f;
    // The levels above are still updated in a pause, but hits are not queued, as mix would hold
    // them back and play them on resuming.
    if (paused_) return;
    auto sound = [&](Voice v, float volume) {
        if (oneShots_.size() >= 32) oneShots_.erase(oneShots_.begin());
        oneShots_.push_back({samplesFor(v), 0, volume});
    };
    if (c.impact > 0) sound(Voice::Impact, impactVolume(c.impact));
    if (c.landed) sound(Voice::Thump, landingVolume(c.airTime));
}

// OUT must have room for 2 * FRAMES floats, left and right interleaved; both get the same signal.
void SoundMixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    if (paused_) return;  // nothing is heard and nothing advances while the listener is paused
    // Per-sample steps of an exponential approach with time constants of 20 ms for loudness and
    // 150 ms for engine pitch. Jumping straight to a new level would click.
    const float ease = 1.0f - std::exp(-1.0f / (0.02f * static_cast<float>(rate_)));
    const float slow = 1.0f - std::exp(-1.0f / (0.15f * static_cast<float>(rate_)));
    for (size_t i = 0; i < frames; ++i) {
        listenerNow_ += (listener_ - listenerNow_) * ease;
        engineVolumeNow_ += (engineVolume_ - engineVolumeNow_) * ease;
        engineFreqNow_ += (engineFreq_ - engineFreqNow_) * slow;
        float s = 0;
        for (OneShot& o : oneShots_)
            if (o.pos < o.samples->size()) s += (*o.samples)[o.pos++] * o.volume;
        for (auto& [id, l] : loops_) {
            const auto& buf = *l.samples;
            if (buf.empty()) continue;
            // The position is fractional and cut down to a sample index: pitch 2 skips every other
            // sample, 0.5 plays each twice. Wrapping by subtraction keeps the fraction, so the
            // pitch stays true across the seam.
            s += buf[static_cast<size_t>(l.pos)] * l.volume;
            l.pos += l.pitch;
            while (l.pos >= static_cast<double>(buf.size()))
                l.pos -= static_cast<double>(buf.size());
        }
        if (engineVolumeNow_ > 1e-4f) {
            // The phase counts cycles in 0..1. Adding to it, rather than computing it from time,
            // keeps the wave continuous while the pitch glides.
            enginePhase_ += static_cast<double>(engineFreqNow_) / rate_;
            if (enginePhase_ >= 1) enginePhase_ -= 1;
            float ph = static_cast<float>(enginePhase_);
            // A few harmonics of a rough saw: a low hum that rises with the revs.
            float e = std::sin(kTau * ph) * 0.6f + std::sin(kTau * 2 * ph) * 0.25f +
                      std::sin(kTau * 3 * ph) * 0.12f;
            s += e * 0.22f * engineVolumeNow_ * (0.75f + 0.35f * throttle_);
        }
        // The car's loops: squeal and boost, each eased to its loudness.
        for (auto [loop, voice] : {std::pair{&squeal_, Voice::Squeal}, std::pair{&boost_, Voice::Boost}}) {
            // Must come before the silence test, or a quiet loop could never fade in. While silent
            // its position stands still.
            loop->volumeNow += (loop->volume - loop->volumeNow) * ease;
            if (loop->volumeNow < 1e-4f) continue;
            const auto& buf = *samplesFor(voice);
            s += buf[static_cast<size_t>(loop->pos)] * loop->volumeNow;
            loop->pos += 1;
            if (loop->pos >= static_cast<double>(buf.size())) loop->pos = 0;
        }
        // tanh bends loud sums smoothly into -1..1 however many voices overlap: a sum of 2 becomes
        // 0.96.
        s = std::tanh(s * listenerNow_);
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    // Finished one-shots add nothing in the loop above and are removed once per buffer, when
    // nothing iterates over them.
    std::erase_if(oneShots_, [](const OneShot& o) { return o.pos >= o.samples->size(); });
}

SoundOutput::SoundOutput(Engine& engine) : engine_(engine), mixer_(44100) {
    // Without audio the game carries on: the mixer still takes calls, but no device asks it for
    // samples.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(cat("no sound: ", SDL_GetError()));
        return;
    }
    initialised_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SoundOutput::callback;
    want.userdata = this;
    // The last 0 allows no changes to the format, so SDL converts if the hardware differs and the
    // callback can rely on stereo floats at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        logWarning(cat("no sound: ", SDL_GetError()));
        return;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

SoundOutput::~SoundOutput() {
    // Closing comes first, so that no callback can still run while the mutex and mixer are
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::callback(void* self, uint8_t* stream, int len) {
    auto* me = static_cast<SoundOutput*>(self);
    std::lock_guard lock(me->mutex_);
    // LEN is in bytes, 8 per stereo frame: 8192 bytes make 1024 frames.
    me->mixer_.mix(reinterpret_cast<float*>(stream),
                   static_cast<size_t>(len) / (2 * sizeof(float)));
}

void SoundOutput::car(const CarSound& c) {
    std::lock_guard lock(mutex_);
    mixer_.car(c);
}

// The position is ignored, so distance and direction do not change the sound.
void SoundOutput::onOneShot(const AudioClip& clip, float volume, Vec3) {
    std::lock_guard lock(mutex_);
    mixer_.oneShot(clip.name, volume);
}

void SoundOutput::onFrame(const AudioFrame& frame) {
    // The speed is read before locking, which keeps the wait for the audio callback short.
    float speed = 0;
    if (CarController* car = CarController::current()) speed = car->speedKmh();
    std::lock_guard lock(mutex_);
    mixer_.frame(frame, speed);
}

}  // namespace sd::sound
