// The endless track of mode 3: played by the playtest driver for ten minutes of game time, it
// keeps laying road ahead and removing it behind, gets harder, keeps the number of objects
// bounded and the memory flat, and the run goes on past the unlock goal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "content/Content.h"
#include "content/tk/EndlessTrack.h"
#include "content/tk/StuntPilot.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "track/GameTriggers.h"

using namespace sd;

namespace {

size_t objectsIn(const GameObject& g) {
    size_t n = 1;
    for (const auto& c : g.children()) n += objectsIn(*c);
    return n;
}

size_t liveObjects(const Engine& engine) {
    size_t n = 0;
    for (const GameObject* root : engine.loadedRoots()) n += objectsIn(*root);
    return n;
}

// Resident memory of this process, in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer holds freed memory back on purpose
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

TEST(EndlessTrack, TenMinutesOfDrivingKeepObjectsBoundedAndMemoryFlat) {
    Engine engine;
    LogCapture log;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 3);
    engine.loadScene("TK_Gameplay");
    EXPECT_FALSE(log.contains("cannot be read")) << "every piece's recipe reads";

    std::vector<size_t> objects;
    std::vector<double> memory;
    std::vector<int> laid;
    content::StuntRunOptions o;
    o.timeout = 600;
    o.eachSecond = [&] {
        objects.push_back(liveObjects(engine));
        memory.push_back(residentMb());
        if (auto* t = engine.findObjectOfType<EndlessTrack>()) laid.push_back(t->laid);
    };
    content::StuntRunResult r = content::driveStuntLevel(engine, o);
    EndlessTrack* track = engine.findObjectOfType<EndlessTrack>();
    ASSERT_NE(track, nullptr);

    EXPECT_FALSE(r.failed) << "the run ended after " << r.seconds << " s with " << r.respawns
                           << " respawns";
    EXPECT_GE(r.seconds, 599.0f);
    EXPECT_GT(track->distance, 8000) << "metres driven in ten minutes";
    EXPECT_GT(track->laid, 25);
    EXPECT_LE(track->livePieces(),
              static_cast<size_t>(track->piecesAhead + track->piecesBehind + 2));
    EXPECT_GT(r.coins, 20);
    // The unlock goal was passed on the way, and the run went on.
    EXPECT_EQ(engine.prefs().getString("UnlockedPlayer10"), "Purchased");
    EXPECT_FALSE(Custom::instance->infinite_screen->activeSelf())
        << "the unlock banner hides again";

    ASSERT_GE(objects.size(), 590u);
    // After the first minute the count only moves within the size of a few pieces.
    const size_t settled = *std::max_element(objects.begin(), objects.begin() + 60);
    const size_t most = *std::max_element(objects.begin() + 60, objects.end());
    EXPECT_LE(most, settled * 13 / 10)
        << "objects after a minute " << settled << ", at most later " << most;
    if (!kSanitized) {
        const double minute2 = memory[119], end = memory.back();
        EXPECT_LT(end - minute2, 40.0)
            << "resident memory grew from " << minute2 << " MB to " << end << " MB";
    }
}

// As the track grows harder it brings in the special pieces: none in the first tier, half-pipes
// from the second, rings from the third, and the hardest tier has both.
TEST(EndlessTrack, TheHarderTiersBringInHalfPipesAndRings) {
    Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 3);
    engine.loadScene("TK_Gameplay");
    engine.runFrames(3);  // the endless level is laid
    EndlessTrack* track = engine.findObjectOfType<EndlessTrack>();
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->pieces.size(), track->pieceTiers.size());
    std::map<int, std::pair<int, int>> perTier;  // tier: pieces with a half-pipe, with a ring
    for (size_t i = 0; i < track->pieces.size(); ++i) {
        const GameObject* road = track->pieces[i]->findChild("Track");
        ASSERT_NE(road, nullptr);
        auto& [pipes, rings] = perTier[track->pieceTiers[i]];
        pipes += road->findChild("Pipe") != nullptr;
        rings += road->findChild("Ring") != nullptr;
    }
    EXPECT_EQ(perTier[0], std::make_pair(0, 0));
    EXPECT_GT(perTier[1].first, 0);
    EXPECT_GT(perTier[2].second, 0);
    EXPECT_GT(perTier[4].first, 0);
    EXPECT_GT(perTier[4].second, 0);
}
