// The classic endless scene: the road keeps coming, what lies behind goes, and a fall ends the run.
#include <functional>

#include "Classic.h"
#include "track/EndlessRoad.h"

using namespace sd;

namespace {

// Counts the object itself and then its whole subtree, so a parent with two childless children
// gives 3.
size_t countObjects(const GameObject& g) {
    size_t n = 1;
    for (auto& c : g.children()) n += countObjects(*c);
    return n;
}

size_t liveObjects(Engine& engine) {
    size_t n = 0;
    for (GameObject* root : engine.loadedRoots()) n += countObjects(*root);
    return n;
}

}  // namespace

TEST_F(ClassicScene, FiveMinutesOfEndlessRoadKeepABoundedWorld) {
    prefs().setInt("Mode", 2);
    load("EndlessMode");
    EndlessRoad& road = *engine.findObjectOfType<EndlessRoad>();
    ASSERT_TRUE(car());
    auto& pilot = car()->gameObject().addComponent<WaypointAutopilot>();
    pilot.targetSpeed = 60;
    // The count right after loading is the yardstick for growth: the later peak must stay below
    // twice this number.
    size_t most = 0, first = liveObjects(engine);
    for (int second = 0; second < 300; ++second) {
        // The route is fetched again every second, because the road ahead changes as pieces are
        // laid and removed.
        pilot.follow(road.routeAhead(), false);
        engine.runSeconds(1.0);
        most = std::max(most, liveObjects(engine));
        ASSERT_FALSE(gm().levelFailedPanel->activeSelf()) << "the autopilot fell off after " << second << " s";
    }
    // A steady 60 km/h would cover 5000 m in 300 s, so 3000 m asks for an average of 36 km/h.
    EXPECT_GT(road.distance, 3000.0f) << "five minutes at up to 60 km/h, hurdles and bends slowing it";
    EXPECT_GT(road.laid, 60);
    EXPECT_LE(road.livePieces(), 10u);
    EXPECT_LT(most, first * 2) << "pieces behind the car are removed";
    EXPECT_GT(prefs().getInt("Cash"), 0);
}

TEST_F(ClassicScene, FallingOffTheEndlessRoadEndsTheRun) {
    prefs().setInt("Mode", 2);
    load("EndlessMode");
    EndlessRoad& road = *engine.findObjectOfType<EndlessRoad>();
    prefs().setInt("EndlessBest", 250);
    // 321 is above the stored best of 250, so the end of this run has to replace the record.
    road.distance = 321;  // as if driven that far
    Vec3 side = car()->transform().position() + Vec3{30, 0, 20};
    car()->placeAt(side, Quat{});
    engine.runSeconds(4.0);
    EXPECT_TRUE(gm().levelFailedPanel->activeSelf());
    // Read again rather than taken as 321, since the distance may have changed before the run
    // ended; the stored best is this value with its fraction cut off.
    const float distance = road.distance;
    engine.runSeconds(2.0);
    EXPECT_EQ(road.distance, distance) << "a fallen car drives no further";
    EXPECT_EQ(prefs().getInt("EndlessBest"), static_cast<int>(distance)) << "a new best";
    EXPECT_EQ(road.bestLabel->text, "Best " + std::to_string(prefs().getInt("EndlessBest")) + " m");
    // Restart loads the scene anew, so the road and the controller are looked up again below
    // instead of using the earlier references.
    gm().Restart();
    engine.runFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "EndlessMode");
    EXPECT_FALSE(GameManager::instance->levelFailedPanel->activeSelf());
    // A shorter run leaves the record alone.
    EndlessRoad& again = *engine.findObjectOfType<EndlessRoad>();
    EXPECT_EQ(again.bestLabel->text, "Best " + std::to_string(prefs().getInt("EndlessBest")) + " m");
    const int best = prefs().getInt("EndlessBest");
    // The same sideways drop ends the new run close to its start, far short of the record.
    car()->placeAt(car()->transform().position() + Vec3{30, 0, 20}, Quat{});
    engine.runSeconds(4.0);
    EXPECT_EQ(prefs().getInt("EndlessBest"), best);
}
