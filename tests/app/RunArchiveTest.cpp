// Play keeps its stunt runs as replays without being asked: the last and the best of each level,
// a ghost car driving the best, and the comparison on the level-complete panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Replays.h"
#include "content/Content.h"
#include "content/tracks/TrackPlay.h"
#include "platform/ads/AdSimulation.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/Recorder.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"
#include "play/GhostCar.h"
#include "play/RunArchive.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using sd::replay::RunResult;

struct TempFolder {
    fs::path path = fs::temp_directory_path() / sd::cat("sd-runs-", getpid(), "-", counter++);
    TempFolder() { fs::remove_all(path); }
    ~TempFolder() { fs::remove_all(path); }
    static inline int counter = 0;
};

// A game as the player's: its runs kept in FOLDER.
struct Game {
    explicit Game(const fs::path& folder) {
        engine.setPrefs(sd::PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.service<RunArchive>().configure(folder, replayBuild());
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", 0);
    }
    RunArchive& runs() { return engine.service<RunArchive>(); }
    sd::Engine engine;
};

struct Drive {
    bool finished = false;
    std::array<float, 3> end{};
    int ghostFrames = 0;  // frames a ghost car was out
    float ghostMoved = 0;
};

// Loads stunt level 1 and lets the autopilot drive it WAITFRAMES after the release.
Drive driveLevel(Game& g, int waitFrames) {
    sd::Engine& e = g.engine;
    e.prefs().setInt("stuntLevels", 0);  // a finish moves on to the next level
    e.loadScene("TK_Gameplay");
    for (int i = 0; i < 360 + waitFrames; ++i) e.frame();  // the intro, then a wait
    Drive run;
    auto* car = sd::CarController::current();
    auto* route = sd::WaypointRoute::declaredRoute(e);
    if (!car || !route) {
        ADD_FAILURE() << "no car or route";
        return run;
    }
    auto& pilot = car->gameObject().addComponent<sd::WaypointAutopilot>();
    pilot.follow(route->points(), false);
    std::optional<sd::Vec3> ghostStart;
    for (int i = 0; i < 3000; ++i) {
        e.frame();
        if (auto* ghost = e.findObjectOfType<GhostCar>()) {
            ++run.ghostFrames;
            sd::Vec3 p = ghost->transform().position();
            if (!ghostStart) ghostStart = p;
            run.ghostMoved = std::max(run.ghostMoved, (p - *ghostStart).length());
        }
        if (Custom* c = Custom::instance.get(); c && c->wing) break;
    }
    run.finished = Custom::instance && Custom::instance->wing;
    auto p = car->transform().position();
    run.end = {p.x, p.y, p.z};
    return run;
}

sd::replay::Replay readRun(const fs::path& file) {
    sd::replay::ReadResult r = sd::replay::readFile(file.string(), replayBuild());
    EXPECT_TRUE(r.replay) << r.error;
    return r.replay ? *r.replay : sd::replay::Replay{};
}

std::string panelText() {
    auto* t = Custom::instance->LevelCompleteDialogue->transform().find("BestRun");
    return t ? t->gameObject().getComponent<sd::Text>()->text : "<no label>";
}

TEST(RunArchive, APlayersTrackKeepsItsRunsAndItsGhostUnderItsOwnKey) {
    TempFolder dir;
    tracks::Track t;
    t.name = "Hop";
    t.pieces = content::parseRecipe("S80 C3 S40 U20/2 G8/1 S60").segments;
    const std::string stem = "track-" + tracks::contentKey(t);
    for (int drive = 0; drive < 2; ++drive) {
        Game g(dir.path);
        tracks::choosePlayerTrack(g.engine, t);
        const Drive d = driveLevel(g, drive * 60);
        ASSERT_TRUE(d.finished) << "drive " << drive;
        EXPECT_TRUE(fs::exists(dir.path / RunArchive::runFile(stem, true))) << "drive " << drive;
        EXPECT_TRUE(fs::exists(dir.path / RunArchive::runFile(stem, false))) << "drive " << drive;
        // The second drive races the first as a ghost.
        if (drive == 1) {
            EXPECT_GT(d.ghostFrames, 200);
        }
    }
    EXPECT_FALSE(fs::exists(dir.path / RunArchive::stuntFile(0, true))) << "level 1's runs are not the track's";
    EXPECT_FALSE(fs::exists(dir.path / RunArchive::stuntFile(0, false)));
}

TEST(RunArchive, KeepsTheLastAndBestStuntRunsAndRacesTheBestAsAGhost) {
    TempFolder dir, without;
    const fs::path last = dir.path / RunArchive::stuntFile(0, false);
    const fs::path best = dir.path / RunArchive::stuntFile(0, true);

    // The first finish is the best, and no ghost drives with it.
    sd::replay::Replay firstBest;
    {
        Game g(dir.path);
        Drive first = driveLevel(g, 0);
        ASSERT_TRUE(first.finished);
        EXPECT_EQ(first.ghostFrames, 0);
        firstBest = readRun(best);
        EXPECT_TRUE(firstBest.run.finished);
        EXPECT_GT(firstBest.run.steps, 200u);
        EXPECT_EQ(firstBest.poses.size(), (firstBest.steps.size() + 3) / sd::replay::kPoseEvery);
        EXPECT_EQ(panelText(), g.runs().comparison());
        EXPECT_EQ(panelText().rfind("New best!", 0), 0u) << panelText();
        EXPECT_EQ(readRun(last), firstBest);
    }
    fs::copy(dir.path, without.path);

    // A slower run is the last but not the best; the ghost drove the best beside it.
    Drive slower;
    sd::replay::Replay slowerRun;
    {
        Game g(dir.path);
        slower = driveLevel(g, 90);
        ASSERT_TRUE(slower.finished);
        EXPECT_GT(slower.ghostFrames, 200);
        EXPECT_GT(slower.ghostMoved, 50.0f);
        EXPECT_EQ(g.engine.findObjectOfType<GhostCar>(), nullptr) << "the ghost goes at the finish";
        EXPECT_EQ(readRun(best), firstBest);
        slowerRun = readRun(last);
        EXPECT_GT(slowerRun.run.steps, firstBest.run.steps);
        EXPECT_NE(panelText().find(" s slower than your best"), std::string::npos) << panelText();
    }

    // The ghost has no effect on the run: without it the same drive ends the same.
    Game g(without.path);
    g.engine.prefs().setInt("GhostCar", 0);
    Drive alone = driveLevel(g, 90);
    EXPECT_EQ(alone.ghostFrames, 0);
    EXPECT_EQ(alone.end, slower.end);
    sd::replay::Replay aloneRun = readRun(without.path / RunArchive::stuntFile(0, false));
    EXPECT_EQ(aloneRun.run, slowerRun.run);
    EXPECT_EQ(aloneRun.steps, slowerRun.steps);
    EXPECT_TRUE(aloneRun.poses == slowerRun.poses);
}

// After an update the level's best run is of another build: it still races as the ghost and
// is kept until a better run beats it.
TEST(RunArchive, ABestRunOfAnEarlierBuildStillCounts) {
    TempFolder dir;
    const fs::path best = dir.path / RunArchive::stuntFile(0, true);
    {
        Game g(dir.path);
        ASSERT_TRUE(driveLevel(g, 0).finished);
    }
    sd::replay::Replay earlier = readRun(best);
    earlier.build = "0.0.9+0123456789ab";
    std::string error;
    ASSERT_TRUE(sd::replay::writeFile(best.string(), earlier, error)) << error;

    Game g(dir.path);
    Drive slower = driveLevel(g, 90);
    ASSERT_TRUE(slower.finished);
    EXPECT_GT(slower.ghostFrames, 200) << "the earlier build's best drove as the ghost";
    EXPECT_NE(panelText().find(" s slower than your best"), std::string::npos) << panelText();
    sd::replay::ReadResult kept = sd::replay::readFile(best.string(), "");
    ASSERT_TRUE(kept.replay) << kept.error;
    EXPECT_EQ(*kept.replay, earlier) << "a slower run does not replace it";
}

TEST(RunArchive, ARefusedBestRunIsSetAsideWithOneWarningAndTheLevelPlays) {
    TempFolder dir;
    const fs::path best = dir.path / RunArchive::stuntFile(0, true);
    {
        Game g(dir.path);
        ASSERT_TRUE(driveLevel(g, 0).finished);
    }
    // A best run with a valid checksum whose frame count would keep a playback going for hours.
    sd::replay::Replay hostile = readRun(best);
    hostile.frames = 0xFFFFFFFFu;
    const std::vector<std::uint8_t> bytes = sd::replay::encode(hostile);
    std::ofstream(best, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    sd::LogCapture log;
    {
        Game g(dir.path);
        Drive run = driveLevel(g, 0);
        EXPECT_TRUE(run.finished) << "the level plays";
        EXPECT_EQ(run.ghostFrames, 0);
        EXPECT_TRUE(panelText().starts_with("New best!") && !panelText().ends_with("faster"))
            << "no best run to compare with: " << panelText();
    }
    auto warnings = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const sd::LogLine& l) {
            return l.level == sd::LogLevel::Warning && l.text.find("refused") != std::string::npos;
        });
    };
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(log.contains("set aside as stunt-01-best.sdrp.refused")) << log.lines().back().text;
    EXPECT_TRUE(fs::exists(dir.path / "stunt-01-best.sdrp.refused"));
    EXPECT_TRUE(readRun(best).run.finished) << "the new run is the best now";
    {
        Game g(dir.path);
        EXPECT_GT(driveLevel(g, 0).ghostFrames, 200);
    }
    EXPECT_EQ(warnings(), 1) << "the set-aside file is not read again";
}

TEST(RunArchive, AKeptRunPlaysBackToTheSameEnd) {
    TempFolder dir;
    {
        Game g(dir.path);
        ASSERT_TRUE(driveLevel(g, 30).finished);
    }
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    content::registerScenes(engine);
    PlaybackEnd end = playReplay(engine, (dir.path / RunArchive::stuntFile(0, true)).string());
    ASSERT_EQ(end.error, "");
    EXPECT_TRUE(end.reachedEnd);
    EXPECT_EQ(end.position, end.recorded.endPosition);
}

// Play caps interstitials until a new player's first level, a mark the saved game keeps: the
// mark is already in the saved game a first run's recording starts from, so the run, left
// halfway, plays back to the saved game it was left with.
TEST(RunArchive, ANewPlayersFirstRunLeftHalfwayPlaysBackToTheSameSavedGame) {
    TempFolder dir;
    {
        Game g(dir.path);
        g.engine.service<sd::ads::AdSimulation>().setCap(sd::ads::InterstitialCap::forPlay());
        g.engine.loadScene("TK_Gameplay");
        for (int i = 0; i < 420; ++i) g.engine.frame();
        g.engine.loadScene("TK_MainMenu");
        g.engine.frame();
        EXPECT_TRUE(g.engine.service<sd::ads::AdSimulation>().levelPlayed());
    }
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.service<sd::ads::AdSimulation>().setCap(sd::ads::InterstitialCap::forPlay());
    PlaybackEnd end = playReplay(engine, (dir.path / RunArchive::stuntFile(0, false)).string());
    ASSERT_EQ(end.error, "");
    ASSERT_TRUE(end.recorded.endPrefs);
    auto keys = [](const std::vector<sd::replay::PrefValue>& prefs) {
        std::string out;
        for (const auto& p : prefs) out += p.key + " ";
        return out;
    };
    EXPECT_EQ(keys(end.prefs), keys(*end.recorded.endPrefs));
    EXPECT_TRUE(end.prefs == *end.recorded.endPrefs);
}

TEST(RunArchive, ComparesRunsByFinishThenTime) {
    const RunResult fast{true, true, 250, 1000}, slow{true, true, 250, 1071};
    const RunResult failedLong{true, false, 250, 2000}, failedShort{true, false, 250, 300};
    EXPECT_TRUE(RunArchive::better(fast, slow));
    EXPECT_FALSE(RunArchive::better(slow, fast));
    EXPECT_TRUE(RunArchive::better(slow, failedLong));
    EXPECT_TRUE(RunArchive::better(failedLong, failedShort));
    EXPECT_FALSE(RunArchive::better(fast, fast));

    struct Case {
        RunResult run;
        const RunResult* previous;
        const char* text;
    };
    const Case cases[] = {
        {fast, nullptr, "New best!"},
        {fast, &failedLong, "New best!"},
        {fast, &slow, "New best! 1.42 s faster"},
        {slow, &fast, "1.42 s slower than your best"},
        {fast, &fast, "Same time as your best"},
        {failedShort, &fast, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RunArchive::compare(c.run, c.previous), c.text);
}

TEST(RunArchive, TheFolderStaysBoundedAndAFailedWriteDisturbsNothing) {
    TempFolder dir;
    fs::create_directories(dir.path);
    // Old runs of other scenes and levels fill the folder past its bound.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (std::size_t i = 0; i < RunArchive::kMaxFiles + 10; ++i) {
        bool bestRun = i < 5;
        fs::path f = dir.path / sd::cat(bestRun ? "stunt-" : "last-", 100 + i, bestRun ? "-best" : "", ".sdrp");
        std::ofstream(f) << "old";
        fs::last_write_time(f, old + std::chrono::seconds(i));
    }
    std::ofstream(dir.path / "stunt-09-last.sdrp.tmp") << "cut short";
    {
        Game g(dir.path);
        ASSERT_TRUE(driveLevel(g, 0).finished);
    }
    std::size_t count = 0, oldBest = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        ++count;
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
        if (name.ends_with("-best.sdrp") && name != RunArchive::stuntFile(0, true)) ++oldBest;
    }
    EXPECT_EQ(count, RunArchive::kMaxFiles);
    EXPECT_EQ(oldBest, 5u) << "last runs go before best runs";
    EXPECT_TRUE(fs::exists(dir.path / RunArchive::stuntFile(0, true)));
    EXPECT_TRUE(fs::exists(dir.path / RunArchive::stuntFile(0, false)));

    // A folder that cannot be made: the run plays to its end and the saved game is written.
    TempFolder blocked;
    std::ofstream(blocked.path) << "a file where the folder should be";
    sd::LogCapture log;
    Game g(blocked.path / "replays");
    EXPECT_TRUE(driveLevel(g, 0).finished);
    EXPECT_TRUE(log.contains("the run is not kept"));
    EXPECT_NE(g.engine.prefs().getInt("stuntLevels"), 0) << "progress moved on";
    fs::remove(blocked.path);
}

}  // namespace
}  // namespace app
