// The three drift tracks: their courses leave room to slide (no corner tighter than the road
// is wide, no stretch of road running into another), and in the real TK gameplay scene each
// one is built with its 19 gates in driving order, a finish line, the sea, its route and its
// scenery clear of the road. A person at the keys (the human-model pilot) drives a lap of each
// without touching a barrier.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/drift/DriftTracks.h"
#include "drift/ScoreManager.h"
#include "drift/checkpoint.h"
#include "platform/car/CarComponents.h"
#include "platform/car/HumanPilot.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"

using namespace sd;

namespace {

float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Radius of the circle through three points (infinite on a straight).
float radius(Vec2 a, Vec2 b, Vec2 c) {
    float area2 = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    if (area2 < 1e-6f) return 1e9f;
    return dist(a, b) * dist(b, c) * dist(c, a) / (2 * area2);
}

// Counts the car's knocks against the track's barriers.
class BarrierHits : public Behaviour {
    SD_COMPONENT(BarrierHits, Behaviour)
  public:
    int hits = 0;
    std::string first;
    void onCollisionEnter(const Collision& c) override {
        const GameObject* wall = c.gameObject;
        while (wall && wall->name != "Barriers") wall = wall->parent();
        if (!wall) return;
        if (hits++ == 0) first = c.gameObject->name;
    }
    static void describe(Describe<BarrierHits>&) {}
};
SD_REGISTER(BarrierHits)

}  // namespace

TEST(DriftTracks, CornersAreWiderThanTheRoadAndTheRoadNeverMeetsItself) {
    for (const content::DriftTrackPath& t : content::driftTrackPaths()) {
        SCOPED_TRACE(t.name);
        const auto& c = t.centre;
        const size_t n = c.size();
        ASSERT_GT(n, 20u);
        std::vector<float> along(n, 0);
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + dist(c[i - 1], c[i]);
        const float lap = along[n - 1] + dist(c[n - 1], c[0]);
        EXPECT_GT(lap, 700.0f);
        // The inner barrier of a corner must not cross the road: a radius of at least the
        // half width with room for the car.
        for (size_t i = 0; i < n; ++i) {
            float r = radius(c[(i + n - 1) % n], c[i], c[(i + 1) % n]);
            EXPECT_GT(r, t.halfWidth + 4) << "corner at (" << c[i].x << ", " << c[i].y << ")";
        }
        // Points far apart along the lap are far apart on the ground: two roads with their
        // barriers side by side, never overlapping.
        for (size_t i = 0; i < n; ++i)
            for (size_t k = i + 1; k < n; ++k) {
                float apart = std::min(along[k] - along[i], lap - (along[k] - along[i]));
                if (apart < 6 * t.halfWidth) continue;
                EXPECT_GT(dist(c[i], c[k]), 2 * t.halfWidth + 6)
                    << "(" << c[i].x << ", " << c[i].y << ") and (" << c[k].x << ", " << c[k].y << ")";
            }
    }
}

TEST(DriftTracks, EachTrackHasItsGatesInDrivingOrderAFinishTheSeaAndARoute) {
    for (int modes : {5, 6, 7}) {
        SCOPED_TRACE(modes);
        Engine engine;
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("modes", modes);
        engine.loadScene("TK_Gameplay");
        engine.frame();
        GameObject* track = Custom::instance->currentdriftenv.get();
        ASSERT_NE(track, nullptr);
        ASSERT_NE(track->getComponent<checkpoint>(), nullptr);
        // The car starts at child 0, just past the finish line and before gate 0.
        GameObject* car = Custom::instance->My_corolla_car.get();
        EXPECT_LT(distance(car->transform().position(), track->child(0)->transform().position()), 1.0f);
        EXPECT_EQ(engine.service<CarSystem>().settings.behavior, car::HandlingProfile::Drift);

        // Gates in order along the route: each next gate is the nearest one not yet passed.
        auto* route = WaypointRoute::declaredRoute(engine);
        ASSERT_NE(route, nullptr);
        std::vector<Vec3> points = route->points();
        size_t at = 0;
        for (int g = 0; g < checkpoint::kGates; ++g) {
            GameObject* gate = engine.find(track->name + "/Gates/" + checkpoint::gateName(g));
            ASSERT_NE(gate, nullptr) << g;
            ASSERT_NE(gate->getComponent<BoxCollider>(), nullptr);
            EXPECT_TRUE(gate->getComponent<BoxCollider>()->isTrigger);
            size_t nearest = at;
            for (size_t i = at; i < points.size(); ++i)
                if (distance(points[i], gate->transform().position()) <
                    distance(points[nearest], gate->transform().position()))
                    nearest = i;
            EXPECT_GE(nearest, at) << "gate " << g;
            EXPECT_LT(distance(points[nearest], gate->transform().position()), 12.0f) << "gate " << g;
            at = nearest;
        }
        EXPECT_NE(engine.find(track->name + "/FinishLine"), nullptr);
        // Nothing of the scenery (stands, buildings, trees, cranes, containers, lamps) stands
        // on the road: every solid's footprint is clear of the road, metre by metre.
        const content::DriftTrackPath& path = content::driftTrackPaths()[static_cast<size_t>(modes - 5)];
        GameObject* scenery = engine.find(track->name + "/Scenery");
        ASSERT_NE(scenery, nullptr);
        auto solids = scenery->getComponentsInChildren<BoxCollider>();
        EXPECT_GT(solids.size(), 30u);
        const auto& c = path.centre;
        for (size_t i = 0; i < c.size(); ++i) {
            Vec2 a = c[i], z = c[(i + 1) % c.size()];
            const int steps = static_cast<int>(dist(a, z)) + 1;
            for (int k = 0; k < steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                const Vec3 on{a.x + (z.x - a.x) * t, 0.5f, a.y + (z.y - a.y) * t};
                for (BoxCollider* solid : solids) {
                    const Vec3 local = solid->transform().inverseTransformPoint(on);
                    const bool onIt = std::hypot(std::max(std::abs(local.x) - solid->size.x * 0.5f, 0.0f),
                                                 std::max(std::abs(local.z) - solid->size.z * 0.5f, 0.0f)) <
                                      path.halfWidth;
                    EXPECT_FALSE(onIt) << solid->gameObject().path() << " by (" << on.x << ", " << on.z << ")";
                    if (onIt) return;
                }
            }
        }
        GameObject* water = engine.find(track->name + "/Water");
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->tag, "Water");
        // Leaving the drift scene puts the handling back as it was.
        engine.loadScene("TK_MainMenu");
        engine.frame();
        EXPECT_EQ(engine.service<CarSystem>().settings.behavior, car::HandlingProfile::Simulator);
    }
}

class HumanDriftLap : public ::testing::TestWithParam<int> {};

TEST_P(HumanDriftLap, APersonWithKeysDrivesALapWithoutTouchingABarrier) {
    const int modes = GetParam();
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", modes);
    engine.loadScene("TK_Gameplay");
    engine.frame();
    GameObject* car = Custom::instance->My_corolla_car.get();
    ASSERT_NE(car, nullptr);
    CarController* driven = car->getComponent<CarController>();
    ASSERT_NE(driven, nullptr);
    auto& hits = car->addComponent<BarrierHits>();
    auto* route = WaypointRoute::declaredRoute(engine);
    ASSERT_NE(route, nullptr);
    KeyboardPilotInput keys(engine.service<CarSystem>().controls);
    HumanPilot person(keys);
    std::vector<PilotWaypoint> points;
    for (Vec3 p : route->points()) points.push_back({p, 50});
    person.follow(points, route->loop);
    auto lapDone = [] {
        ScoreManager* score = ScoreManager::instance.get();
        return score && score->levelcomplete && score->levelcomplete->activeInHierarchy();
    };
    for (int f = 0; f < 60 * 240 && !lapDone(); ++f) {
        person.drive(engine.time().time, viewOf(*driven));
        engine.frame();
    }
    EXPECT_TRUE(lapDone()) << "track " << modes - 4 << ": the lap did not end in " << engine.time().time
                           << " s; gate " << (checkpoint::instance ? checkpoint::instance->collidernum : -1)
                           << " was next";
    EXPECT_EQ(hits.hits, 0) << "track " << modes - 4 << ": first knock on " << hits.first;
}

INSTANTIATE_TEST_SUITE_P(Tracks, HumanDriftLap, ::testing::Values(5, 6, 7));
