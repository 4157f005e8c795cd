// Playback records, the listener's volume and pause, and the sound output hook.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"

using namespace sd;

namespace {

// Keeps what the audio system sends to its output: one-shots as clip name and volume, and whole
// frames with the listener volume and the playing sources. The other tests need no output and read
// the playback records of the Audio service instead. Those records hold both the volume a sound
// was played with and the volume that was heard.
struct Listener : AudioOutput {
    std::vector<std::pair<std::string, float>> shots;
    std::vector<AudioFrame> frames;
    void onOneShot(const AudioClip& clip, float volume, Vec3) override {
        shots.emplace_back(clip.name, volume);
    }
    void onFrame(const AudioFrame& f) override { frames.push_back(f); }
};

class AudioFixture : public ::testing::Test {
  protected:
    AudioSource& makeSource(const char* name) {
        auto& s = engine.emptyScene().create(name).addComponent<AudioSource>();
        // Turned off so that a source sounds only when the test asks it to.
        s.playOnAwake = false;
        return s;
    }
    Engine engine;
    // Must stay declared after engine: members are initialised in declaration order, and this one
    // asks the engine for its service.
    Audio& audio = engine.service<Audio>();
};

}  // namespace

TEST_F(AudioFixture, OneShotRecordsWhatTheListenerHears) {
    struct Case {
        const char* label;
        float listenerVolume;
        bool paused;
        bool mute;
        float sourceVolume, scale;
        float volume, heard;
    };
    // volume is source volume times one-shot scale, and heard multiplies that by the listener
    // volume: 0.8 * 0.5 = 0.4, then 0.4 * 0.5 = 0.2. Pausing or muting brings only heard to 0. A
    // listener volume of 3 counts as 1, so 0.5 stays 0.5.
    const Case cases[] = {
        {"plain", 1, false, false, 1, 1, 1, 1},
        {"scaled by source, one-shot and listener", 0.5f, false, false, 0.8f, 0.5f, 0.4f, 0.2f},
        {"listener paused", 1, true, false, 1, 1, 1, 0},
        {"source muted", 1, false, true, 1, 1, 1, 0},
        {"listener volume clamped above 1", 3, false, false, 0.5f, 1, 0.5f, 0.5f},
    };
    AudioSource& src = makeSource("Coins");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The source and service are shared by the cases, so the record is emptied to make the
        // counts of one below hold for each case.
        audio.clearRecord();
        audio.setVolume(c.listenerVolume);
        audio.setPaused(c.paused);
        src.mute = c.mute;
        src.volume = c.sourceVolume;
        src.playOneShot(AudioClip("coin", 0.3f), c.scale);
        ASSERT_EQ(audio.playbacks().size(), 1u);
        const Playback& p = audio.playbacks().back();
        EXPECT_EQ(p.clip, "coin");
        EXPECT_EQ(p.source, "Coins");
        EXPECT_TRUE(p.oneShot);
        EXPECT_EQ(p.paused, c.paused);
        EXPECT_FLOAT_EQ(p.volume, c.volume);
        EXPECT_FLOAT_EQ(p.heardVolume, c.heard);
        EXPECT_EQ(audio.playCount("coin"), 1);
    }
}

TEST_F(AudioFixture, CountsPerClipAndRefusesSilentSources) {
    AudioSource& src = makeSource("Car/All Audio Sources");
    src.playOneShot(AudioClip("coin"));
    src.playOneShot(AudioClip("coin"));
    src.playOneShot(AudioClip("beep"));
    // Opened after the three accepted plays, so the three lines expected below belong to the three
    // refused ones.
    LogCapture log;
    src.playOneShot(AudioClip{});  // no clip
    src.setEnabled(false);
    src.playOneShot(AudioClip("coin"));
    // Enabled again so that the inactive object is the only reason for the next refusal.
    src.setEnabled(true);
    src.gameObject().setActive(false);
    src.playOneShot(AudioClip("coin"));
    EXPECT_EQ(audio.playCount("coin"), 2);
    EXPECT_EQ(audio.playCount("beep"), 1);
    EXPECT_EQ(audio.playCount("siren"), 0);
    EXPECT_EQ(audio.totalPlays(), 3);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("disabled audio source"));
}

TEST_F(AudioFixture, OwnClipPlaysForItsLengthOnTheAudioClock) {
    AudioSource& src = makeSource("Siren");
    src.clip = AudioClip("siren", 1.0f);
    src.play();
    engine.time().timeScale = 0;  // sound ignores the time scale
    engine.runSeconds(0.5);
    EXPECT_TRUE(src.isPlaying());
    audio.setPaused(true);  // ... but stands still while the listener is paused
    engine.runSeconds(2);
    EXPECT_TRUE(src.isPlaying());
    audio.setPaused(false);
    // The clip lasts 1 second: 0.5 played before the pause, the 2 paused seconds do not count, and
    // 0.6 more makes 1.1, past its end.
    engine.runSeconds(0.6);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(audio.playCount("siren"), 1);
    EXPECT_FALSE(audio.playbacks().back().oneShot);
}

TEST_F(AudioFixture, PlayOnAwakeAndOutputHook) {
    // Shared ownership lets the test read the records while the audio service holds the same
    // output.
    auto out = std::make_shared<Listener>();
    audio.setOutput(out);
    audio.setVolume(0.25f);
    auto& g = engine.emptyScene().create("Engine Sound");
    auto& src = g.addComponent<AudioSource>();  // awakes and enables at once: nothing to play yet
    src.clip = AudioClip("engine", 2);
    src.loop = true;
    g.setActive(false);
    // Switching the object off and on enables the source a second time, now with a clip to play.
    // playOnAwake keeps its default here, unlike in makeSource.
    g.setActive(true);  // enabled again: plays its clip
    src.playOneShot(AudioClip("click"), 0.5f);
    engine.frame();
    EXPECT_EQ(audio.playCount("engine"), 1);
    // Only the click arrives as a one-shot. The looping engine clip is reported through the
    // frame's source list, which in turn leaves the click out.
    ASSERT_EQ(out->shots.size(), 1u);
    EXPECT_EQ(out->shots[0].first, "click");
    EXPECT_FLOAT_EQ(out->shots[0].second, 0.5f) << "the output applies the listener volume itself";
    ASSERT_EQ(out->frames.size(), 1u);
    EXPECT_FLOAT_EQ(out->frames[0].listenerVolume, 0.25f);
    ASSERT_EQ(out->frames[0].sources.size(), 1u);
    EXPECT_EQ(out->frames[0].sources[0].clip, "engine");
}
