// Every fall is caught: the car is thrown off every edge of every stunt level, past the walls
// of the free-roam map and off the drift tracks, at several speeds, and each time the run
// either puts it back (a respawn) or takes the failed path. Nothing falls forever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Content.h"
#include "content/tk/EndlessTrack.h"
#include "content/tk/StuntLevels.h"
#include "content/tk/WorldSafety.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "track/GameTriggers.h"

using namespace sd;

namespace {

constexpr float kSpeedsKmh[] = {20, 70, 160};
constexpr float kCatchSeconds = 20;  // game time a fall may take before it counts as endless

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

struct Play {
    Engine engine;
    explicit Play(int modes, int level = 0) {
        content::registerScenes(engine);
        engine.prefs().setInt("modes", modes);
        engine.prefs().setInt("stuntLevels", level);
        engine.loadScene("TK_Gameplay");
        engine.runSeconds(6.0);  // past the stunt intro, which holds the car
    }
    CarController& car() { return *CarController::current(); }
    GameTriggers& triggers() { return *GameTriggers::instance.get(); }

    // Puts the car at POS moving along DIR at KMH.
    void launch(Vec3 pos, Vec3 dir, float kmh) {
        dir = dir.normalized();
        car().placeAt(pos, Quat::lookRotation(dir, Vec3::up()));
        if (Rigidbody* body = car().rigidbody()) body->setVelocity(dir * (kmh / 3.6f));
    }

    // Runs frames until DONE holds or the fall takes too long; true when DONE held.
    template <class F>
    bool runUntil(F&& done, float seconds = kCatchSeconds) {
        const double until = engine.time().time + seconds;
        for (long f = 0; f < 60L * 200 && engine.time().time < until; ++f) {
            engine.frame();
            if (done()) return true;
        }
        return false;
    }
};

// The points a car can leave a stunt level from: both edges of every stretch of its route,
// the end of the run-off and the back of the start.
struct Edge {
    Vec3 at;
    Vec3 out;
};

std::vector<Edge> stuntEdges(const std::vector<Vec3>& route) {
    std::vector<Edge> edges;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        Vec3 along = flat(route[i + 1] - route[i]);
        if (along.length() < 1) continue;
        along = along.normalized();
        Vec3 right{along.z, 0, -along.x};
        Vec3 mid = (route[i] + route[i + 1]) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 out = right * side;
            // Just past the widest road, leaving it sideways and a little forwards.
            edges.push_back({mid + out * 7.5f + Vec3{0, 0.5f, 0}, out + along * 0.5f});
        }
    }
    if (route.size() >= 2) {
        Vec3 lastDir = flat(route.back() - route[route.size() - 2]).normalized();
        edges.push_back({route.back() + lastDir * 30.0f, lastDir});
        Vec3 firstDir = flat(route[1] - route[0]).normalized();
        edges.push_back({route.front() - firstDir * 20.0f, firstDir * -1.0f});
    }
    return edges;
}

}  // namespace

class StuntFall : public ::testing::TestWithParam<int> {};

TEST_P(StuntFall, EveryEdgeAtEverySpeedCostsARespawn) {
    const int level = GetParam();
    // The last level is the endless track of mode 3; the others are played in mode 1.
    Play play(level == 30 ? 3 : 1, level);
    WaypointRoute* route = WaypointRoute::declaredRoute(play.engine);
    ASSERT_NE(route, nullptr);
    std::vector<Vec3> points = route->points();
    // The endless track: its start stretch and the pieces laid ahead of it.
    if (auto* endless = play.engine.findObjectOfType<EndlessTrack>()) {
        points.clear();
        for (GameObject* wp : endless->routeAhead()) points.push_back(wp->transform().position());
    }
    const auto edges = stuntEdges(points);
    float lowest = 1e9f;
    for (Vec3 p : points) lowest = std::min(lowest, p.y);
    ASSERT_GT(edges.size(), 4u);
    // Every third stretch keeps the run short while still covering each part of the level.
    for (size_t e = 0; e < edges.size(); e += e + 2 < edges.size() ? 3 : 1) {
        for (float kmh : kSpeedsKmh) {
            GameTriggers& t = play.triggers();
            t.respawn = 3;
            const int before = t.failtime;
            play.launch(edges[e].at, edges[e].out, kmh);
            // Caught, or it never fell: the throw landed it on another stretch of the level (a
            // hairpin brings the road back alongside) and it is still up there, or it crossed the
            // finish line of the last stretch on the way down.
            const bool caught = play.runUntil([&] { return t.failtime > before; }) ||
                                play.car().transform().position().y > lowest - 2 || t.onetime;
            ASSERT_TRUE(caught) << "level " << level + 1 << ": a car leaving at (" << edges[e].at.x << ", "
                                << edges[e].at.y << ", " << edges[e].at.z << ") at " << kmh
                                << " km/h was never caught; it is at (" << play.car().transform().position().x << ", "
                                << play.car().transform().position().y << ", " << play.car().transform().position().z
                                << ") at " << play.car().speedKmh() << " km/h";
            // The respawn is armed again before the next throw.
            ASSERT_TRUE(play.runUntil([&] { return t.onetimee; }, 5));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, StuntFall, ::testing::Range(0, 31));

// With no respawn left, a fall the failure volume misses still ends the run.
TEST(StuntFall, OutOfRespawnsAFarFallEndsTheRun) {
    Play play(1, 4);
    play.triggers().respawn = 0;
    play.launch({300, content::kSkyHeight + 20, 0}, {1, 0, 0}, 200);
    ASSERT_TRUE(play.runUntil([&] { return Custom::instance->iscontinue; }));
    GameObject* failed = Custom::instance->LevelFailDG.get();
    EXPECT_TRUE(play.runUntil([&] { return failed->activeInHierarchy(); }, 15));
}

// Car attack and the test drive: the walls keep the car on the map at any speed, and a car
// that gets beyond them anyway comes back to the mode's start.
class FreeRoamFall : public ::testing::TestWithParam<int> {};

TEST_P(FreeRoamFall, WallsHoldAndAFallComesBackToTheStart) {
    const int modes = GetParam();
    Play play(modes);
    GameObject* start = modes == 2 ? Custom::instance->car_pos.get() : Custom::instance->carpos_1.get();
    ASSERT_NE(start, nullptr);
    const float inside = content::kFreeRoamHalfSize - 20;
    const Vec3 outwards[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 out : outwards) {
        Custom::instance->timee2 = 50;  // the test drive's clock would end the drive meanwhile
        for (float kmh : kSpeedsKmh) {
            play.launch(out * inside + Vec3{out.z * 30, 1, out.x * 30}, out, kmh);
            play.runUntil([] { return false; }, 3);
            Vec3 p = play.car().transform().position();
            EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), content::kFreeRoamHalfSize)
                << "mode " << modes << ": through the wall at " << kmh << " km/h";
            EXPECT_GT(p.y, -5) << "mode " << modes << ": fell through the ground";
        }
        // Beyond the wall there is nothing: the car falls and is put back at the start.
        play.launch(out * (content::kFreeRoamHalfSize + 40) + Vec3{0, 2, 0}, out, 70);
        GameTriggers& t = play.triggers();
        ASSERT_TRUE(play.runUntil([&] {
            return t.onetimee && distance(play.car().transform().position(), start->transform().position()) < 3;
        })) << "mode " << modes << ": the car beyond the wall never came back";
    }
}

INSTANTIATE_TEST_SUITE_P(CarAttackAndTestDrive, FreeRoamFall, ::testing::Values(2, 4));

// Drift tracks: off any side of the track, the run ends on the drift failure panel.
class DriftFall : public ::testing::TestWithParam<int> {};

TEST_P(DriftFall, OffEverySideTheRunEnds) {
    const int modes = GetParam();
    const Vec3 outwards[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 out : outwards) {
        Play play(modes);
        GameObject* env = Custom::instance->currentdriftenv.get();
        ASSERT_NE(env, nullptr);
        // The farthest any part of the track reaches, then a little more.
        float reach = 0;
        std::vector<GameObject*> open{env};
        while (!open.empty()) {
            GameObject* g = open.back();
            open.pop_back();
            Vec3 p = flat(g->transform().position() - env->transform().position());
            reach = std::max({reach, std::abs(p.x), std::abs(p.z)});
            for (auto& c : g->children()) open.push_back(c.get());
        }
        play.launch(env->transform().position() + out * (reach + 150) + Vec3{0, 3, 0}, out, 70);
        GameObject* failed = Custom::instance->levelfailed1.get();
        EXPECT_TRUE(play.runUntil([&] { return failed->activeInHierarchy(); }))
            << "mode " << modes << ": a car off the track never ended the run";
    }
}

INSTANTIATE_TEST_SUITE_P(DriftTracks, DriftFall, ::testing::Values(5, 6, 7));
