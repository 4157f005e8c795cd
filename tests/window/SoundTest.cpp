// The synthesised sounds and the mixer: clips by name, the engine tone, volume and pause.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/Sound.h"

using namespace sd;
using namespace sd::sound;

TEST(Sound, ClipNamesPickTheirSounds) {
    // "CoinPickup" and "ButtonMain" show that a name need not be the plain lower-case word to find
    // its voice. Unknown and empty names give Blip rather than an error.
    struct Case {
        const char* name;
        Voice voice;
    } cases[] = {{"coin", Voice::Coin},
                 {"CoinPickup", Voice::Coin},
                 {"savepoint", Voice::SavePoint},
                 {"click", Voice::Click},
                 {"ButtonMain", Voice::Click},
                 {"beep", Voice::Beep},
                 {"explosion", Voice::Explosion},
                 {"siren", Voice::Siren},
                 {"Helicopter", Voice::Helicopter},
                 {"engine", Voice::Engine},
                 {"whatever", Voice::Blip},
                 {"", Voice::Blip}};
    for (const Case& c : cases) EXPECT_EQ(voiceFor(c.name), c.voice) << c.name;
}

TEST(Sound, EverySoundIsShortAudibleAndBounded) {
    std::vector<std::vector<float>> all;
    // Voice::Engine is not in this list; its tone is tested through the mixer instead.
    for (Voice v : {Voice::Coin, Voice::SavePoint, Voice::Click, Voice::Beep, Voice::Explosion,
                    Voice::Siren, Voice::Helicopter, Voice::Blip, Voice::Squeal, Voice::Boost,
                    Voice::Impact, Voice::Thump}) {
        SCOPED_TRACE(static_cast<int>(v));
        std::vector<float> s = synthesize(v, 22050);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), 22050u * 2) << "at most two seconds";
        float peak = 0;
        for (float x : s) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        // Whole sample vectors are compared, so a single differing sample is enough. This has to
        // come before the push_back, which moves s away.
        for (const auto& other : all) EXPECT_NE(s, other) << "each sound is its own";
        all.push_back(std::move(s));
    }
}

namespace {

AudioFrame frameWith(std::vector<PlayingSource> sources, float volume = 1, bool paused = false) {
    AudioFrame f;
    f.listenerVolume = volume;
    f.paused = paused;
    f.sources = std::move(sources);
    return f;
}

// Mean square over both interleaved channels, hence two floats a frame. Mixing also moves the
// mixer's time on, so calls whose result is dropped just let it pass: 4000 frames at 8000 Hz is
// half a second.
float energy(SoundMixer& m, size_t frames) {
    std::vector<float> buf(frames * 2);
    m.mix(buf.data(), frames);
    double e = 0;
    for (float x : buf) e += static_cast<double>(x) * x;
    return static_cast<float>(e / static_cast<double>(buf.size()));
}

// Zero crossings per second of the left channel.
float crossings(SoundMixer& m, size_t frames) {
    std::vector<float> buf(frames * 2);
    m.mix(buf.data(), frames);
    int n = 0;
    // Stepping by two stays on the left channel, and starting at 2 leaves a sample to look back
    // to. A plain tone changes sign twice a cycle, so 100 Hz reads as about 200; the test uses
    // only the ratio of two readings.
    for (size_t i = 2; i < buf.size(); i += 2)
        if ((buf[i - 2] < 0) != (buf[i] < 0)) ++n;
    return static_cast<float>(n) * static_cast<float>(m.rate()) / static_cast<float>(frames);
}

// The id ties frames together: the same id in a later frame is the same source still playing, and
// a frame without it means the source has stopped.
PlayingSource source(uint32_t id, const char* clip, bool loop, float volume = 1) {
    PlayingSource s;
    s.id = ObjectId{id, 1};
    s.clip = clip;
    s.loop = loop;
    s.volume = volume;
    return s;
}

}  // namespace

TEST(Sound, OneShotsFollowTheListenerVolumeAndPause) {
    SoundMixer m(8000);
    m.frame(frameWith({}, 1), 0);
    m.oneShot("explosion", 1);
    float loud = energy(m, 800);
    EXPECT_GT(loud, 1e-4f);

    SoundMixer quiet(8000);
    quiet.frame(frameWith({}, 0), 0);
    energy(quiet, 4000);  // the listener volume eases down first
    quiet.oneShot("explosion", 1);
    // Energy goes with the square of amplitude, so a hundredth of it means under a tenth of the
    // loudness in samples.
    EXPECT_LT(energy(quiet, 800), loud * 0.01f);

    // Paused: silent, and the sound waits instead of running out.
    SoundMixer paused(8000);
    paused.frame(frameWith({}, 1, true), 0);
    paused.oneShot("click", 1);
    // Exactly zero, not just faint. A whole second is mixed while paused, and the voice is still
    // counted afterwards, so the click can sound once the pause ends.
    EXPECT_EQ(energy(paused, 8000), 0.0f);
    EXPECT_EQ(paused.voiceCount(), 1u);
    paused.frame(frameWith({}, 1, false), 0);
    EXPECT_GT(energy(paused, 400), 0.0f);
}

TEST(Sound, EngineToneRisesWithSpeedAndStopsWithItsSource) {
    EXPECT_LT(engineFrequency(0), engineFrequency(100));
    SoundMixer m(16000);
    m.frame(frameWith({source(7, "engine", true)}), 0);
    energy(m, 16000);  // settle
    float idle = crossings(m, 16000);
    // Same id 7 with the speed raised from 0 to 150, so the running tone changes pitch. The second
    // of mixing that follows keeps the glide out of the measurement.
    m.frame(frameWith({source(7, "engine", true)}), 150);
    energy(m, 16000);
    float fast = crossings(m, 16000);
    EXPECT_GT(fast, idle * 1.8f);
    // The car's sound object switched off (the pause menu): the tone fades out.
    m.frame(frameWith({}), 150);
    // A quarter of a second is let go for the fade before silence is measured.
    energy(m, 4000);
    EXPECT_LT(energy(m, 4000), 1e-6f);
}

TEST(Sound, LoopingSourcesPlayUntilTheyStopAndOneShotSourcesPlayOnce) {
    SoundMixer m(8000);
    m.frame(frameWith({source(1, "siren", true)}), 0);
    EXPECT_EQ(m.voiceCount(), 1u);
    EXPECT_GT(energy(m, 8000 * 3), 1e-3f) << "still sounding after more than one cycle";
    // Leaving the looping source out of the frame drops its voice at once; nothing is mixed before
    // the count is read.
    m.frame(frameWith({}), 0);
    EXPECT_EQ(m.voiceCount(), 0u);

    // A source playing its own clip once starts one voice, however many frames it plays.
    for (int i = 0; i < 3; ++i) m.frame(frameWith({source(2, "coin", false)}), 0);
    EXPECT_EQ(m.voiceCount(), 1u);
}

TEST(Sound, TheCarSquealsWhileItSlidesRoarsWhileItBoostsAndThudsWhenItHits) {
    SoundMixer m(16000);
    m.frame(frameWith({}), 0);
    // Of the positional values, the third is the slide, the fourth the boost, the fifth the
    // strength of a hit and the sixth whether the car landed. Where given, the seventh is the
    // braking and the eighth the length of the jump.
    m.car({80, 1, 0, false, 0, false});
    energy(m, 4000);
    EXPECT_LT(energy(m, 4000), 1e-6f) << "gripping, no engine source: silence";
    m.car({80, 1, 1, false, 0, false});
    energy(m, 2000);
    EXPECT_GT(energy(m, 4000), 1e-3f) << "squeal while sliding";
    m.car({80, 1, 0, false, 0, false});
    energy(m, 4000);
    EXPECT_LT(energy(m, 4000), 1e-6f) << "the squeal stops with the slide";
    m.car({80, 1, 0, true, 0, false});
    energy(m, 2000);
    EXPECT_GT(energy(m, 4000), 1e-3f) << "boost roar";
    m.car({80, 1, 0, false, 0, false});
    // Half a second lets the roar die away, so that the count after the hit covers the thud alone.
    energy(m, 8000);
    m.car({80, 1, 0, false, 12, false});
    EXPECT_EQ(m.voiceCount(), 1u) << "a hit is one thud";
    EXPECT_GT(energy(m, 2000), 1e-3f);
    // Through the listener: a muted listener hears none of it.
    m.frame(frameWith({}, 0), 0);
    m.car({80, 1, 1, true, 0, false});
    // The wait is needed because the listener volume eases down to zero instead of jumping there.
    energy(m, 4000);
    EXPECT_LT(energy(m, 4000), 1e-6f);
}

// The car's sounds scale with what it did: braking hard screeches as a slide does, a harder
// hit thuds louder, a longer jump lands with a louder thump; each within a bounded range.
TEST(Sound, TheCarsScreechThudAndThumpScaleWithWhatItDid) {
    EXPECT_EQ(screechVolume({80, 1, 0, false, 0, false, 0, 0}), 0) << "gripping";
    EXPECT_GT(screechVolume({80, 1, 0, false, 0, false, 1, 0}), 0.3f) << "braking hard";
    EXPECT_GT(screechVolume({80, 1, 1, false, 0, false, 0, 0}),
              screechVolume({80, 1, 0.3f, false, 0, false, 0, 0}));
    EXPECT_GT(impactVolume(15), impactVolume(5));
    // A hit may go a little above full volume, up to 1.2, while a landing stays within 1.0; the
    // huge inputs check that both level off.
    EXPECT_LE(impactVolume(1000), 1.2f);
    EXPECT_GT(landingVolume(2.0f), landingVolume(0.5f) * 1.5f);
    EXPECT_LE(landingVolume(60), 1.0f);

    // The landing is its own low sound, heard once.
    SoundMixer m(16000);
    m.frame(frameWith({}), 0);
    // The landing flag is set for this one update and cleared in the next. By the last count 10000
    // frames have been mixed, 0.625 seconds at 16000 Hz, and the finished thump no longer counts
    // as a voice.
    m.car({60, 0, 0, false, 0, true, 0, 1.5f});
    EXPECT_EQ(m.voiceCount(), 1u);
    EXPECT_GT(energy(m, 2000), 1e-3f);
    m.car({60, 0, 0, false, 0, false, 0, 0});
    energy(m, 8000);
    EXPECT_EQ(m.voiceCount(), 0u) << "done";
}
