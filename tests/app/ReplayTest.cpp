// Recorded runs played back in a fresh game follow the same course frame for frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Replays.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/Recorder.h"
#include "play/Custom.h"
#include "app/Options.h"

namespace app {
namespace {

using Trace = std::vector<std::array<float, 3>>;

void trace(Trace& t) {
    auto p = sd::replay::currentCarPosition();
    t.push_back(p ? std::array<float, 3>{p->x, p->y, p->z} : std::array<float, 3>{});
}

std::string tempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / sd::cat("sd-replay-", getpid(), "-", name))
        .string();
}

// Starts a stunt level in a game with a saved game of its own; DRIVE drives it.
Trace recordRun(const std::string& file, const std::function<void(sd::Engine&, Trace&)>& drive) {
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
    engine.runFrames(30);  // a game some way into its life: the replay must not depend on it
    EXPECT_FALSE(startRecording(engine, file, 7));
    Trace t;
    drive(engine, t);
    RecordingSaved saved = stopRecording(engine);
    EXPECT_EQ(saved.error, "");
    EXPECT_EQ(saved.frames, t.size());
    return t;
}

Trace playBack(const std::string& file) {
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    content::registerScenes(engine);
    Trace t;
    PlaybackEnd end = playReplay(engine, file, [&] { trace(t); });
    EXPECT_EQ(end.error, "");
    EXPECT_TRUE(end.reachedEnd);
    EXPECT_TRUE(end.hasCar);
    EXPECT_EQ(end.position, end.recorded.endPosition);
    EXPECT_TRUE(end.recorded.endPrefs);
    EXPECT_EQ(playbackMismatch(end), std::nullopt) << "the same saved game at the end";
    return t;
}

void expectSameCourse(const Trace& recorded, const Trace& played) {
    ASSERT_EQ(recorded.size(), played.size());
    ASSERT_GT(recorded.size(), 400u);
    // The car went somewhere.
    EXPECT_GT(std::abs(recorded.back()[2] - recorded.front()[2]) +
                  std::abs(recorded.back()[0] - recorded.front()[0]),
              20.0f);
    for (std::size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i], played[i]) << "frame " << i;
}

TEST(Replay, AnAutopilotRunPlaysBackFrameForFrame) {
    std::string file = tempFile("autopilot.sdr");
    Trace recorded = recordRun(file, [](sd::Engine& e, Trace& t) {
        for (int i = 0; i < 360; ++i) e.frame(), trace(t);  // the intro
        auto* car = sd::CarController::current();
        ASSERT_TRUE(car);
        auto* route = sd::WaypointRoute::declaredRoute(e);
        ASSERT_TRUE(route);
        auto& pilot = car->gameObject().addComponent<sd::WaypointAutopilot>();
        pilot.follow(route->points(), false);
        for (int i = 0; i < 3000 && !(Custom::instance && Custom::instance->wing); ++i)
            e.frame(), trace(t);
        // To the finish: the result (time, coins picked up, the next level) is in the saved game.
        ASSERT_TRUE(Custom::instance && Custom::instance->wing);
        EXPECT_GT(e.prefs().getInt("coinscount"), 0);
        EXPECT_EQ(e.prefs().getInt("stuntLevels"), 1);
    });
    expectSameCourse(recorded, playBack(file));
    std::filesystem::remove(file);
}

TEST(Replay, AScriptedDrivePlaysBackFrameForFrame) {
    std::string file = tempFile("scripted.sdr");
    Trace recorded = recordRun(file, [](sd::Engine& e, Trace& t) {
        for (int i = 0; i < 360; ++i) e.frame(), trace(t);
        auto* car = sd::CarController::current();
        ASSERT_TRUE(car);
        auto& driver = car->gameObject().addComponent<sd::ScriptedDriver>();
        driver.hold({1, 0, 0.3f, false}, 2);
        driver.hold({0, 1, -0.5f, true}, 1);
        driver.hold({0.6f, 0, 0, false}, 2);
        for (int i = 0; i < 400 && driver.busy(); ++i) e.frame(), trace(t);
        for (int i = 0; i < 30; ++i) e.frame(), trace(t);
    });
    expectSameCourse(recorded, playBack(file));
    std::filesystem::remove(file);
}

// A playback that ends in the same place but with another saved game (another payout, time or
// level) did not give the recorded result, and the check names the difference.
TEST(Replay, APlaybackWithAnotherResultIsCaught) {
    PlaybackEnd end;
    end.reachedEnd = true;
    end.scene = end.recorded.endScene = "TK_Gameplay";
    end.hasCar = end.recorded.endHasCar = true;
    end.recorded.endPrefs = {{"coins", 240}, {"failtime", 21.5f}, {"stuntLevels", 1}};
    struct Case {
        std::vector<sd::replay::PrefValue> found;
        const char* reason;  // empty: no mismatch
    };
    const Case cases[] = {
        {{{"stuntLevels", 1}, {"coins", 240}, {"failtime", 21.5f}}, ""},
        {{{"coins", 480}, {"failtime", 21.5f}, {"stuntLevels", 1}},
         "coins is 480 where the recording had 240"},
        {{{"coins", 240}, {"stuntLevels", 1}}, "failtime is absent"},
        {{{"coins", 240}, {"failtime", 21.5f}, {"stuntLevels", 1}, {"respawn", 1}},
         "respawn is 1, absent in the recording"},
    };
    for (const Case& c : cases) {
        end.prefs = c.found;
        std::optional<std::string> why = playbackMismatch(end);
        if (!*c.reason) {
            EXPECT_EQ(why, std::nullopt);
            continue;
        }
        ASSERT_TRUE(why) << c.reason;
        EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
    // Files from before the saved game was kept are checked by their end alone.
    end.recorded.endPrefs.reset();
    EXPECT_EQ(playbackMismatch(end), std::nullopt);
}

// The build's name changes with the code, not only with the version: a replay from a build of
// other code under the same version is refused.
TEST(Replay, TheBuildIsNamedByItsCodeAsWellAsItsVersion) {
    const std::string version = versionText().substr(std::string("stuntdrive ").size());
    const std::string build = replayBuild();
    ASSERT_EQ(build.rfind(version + "+", 0), 0u) << build;
    const std::string fingerprint = build.substr(version.size() + 1);
    EXPECT_EQ(fingerprint.size(), 12u) << build;
    EXPECT_EQ(fingerprint.find_first_not_of("0123456789abcdef"), std::string::npos) << build;
    sd::replay::Replay r;
    r.build = version;
    r.scene = "TK_Gameplay";
    EXPECT_NE(sd::replay::decode(sd::replay::encode(r), build).error.find("recorded by build"),
              std::string::npos);
}

TEST(Replay, RefusedFilesPlayNothingAndSayWhy) {
    sd::replay::Replay other;
    other.build = "0.0.0-elsewhere";
    other.scene = "TK_Gameplay";
    other.frames = 10;
    other.steps.resize(10);
    std::string otherBuild = tempFile("other.sdr"), noScene = tempFile("noscene.sdr");
    std::string error;
    ASSERT_TRUE(sd::replay::writeFile(otherBuild, other, error));
    other.build = replayBuild();
    other.scene = "NoSuchScene";
    ASSERT_TRUE(sd::replay::writeFile(noScene, other, error));
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {otherBuild, "recorded by build 0.0.0-elsewhere"},
        {noScene, "its scene NoSuchScene is not in this build"},
        {tempFile("missing.sdr"), "not a readable file"},
    };
    for (const Case& c : cases) {
        sd::Engine engine;
        engine.setPrefs(sd::PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("coins", 5);
        PlaybackEnd end = playReplay(engine, c.file);
        EXPECT_NE(end.error.find(c.reason), std::string::npos) << end.error;
        EXPECT_FALSE(end.reachedEnd);
        EXPECT_EQ(engine.prefs().getInt("coins"), 5) << "the saved game is left alone";
    }
    std::filesystem::remove(otherBuild);
    std::filesystem::remove(noScene);
}

}  // namespace
}  // namespace app
