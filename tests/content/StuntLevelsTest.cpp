// The stunt levels as built from their recipes: readable, and each one drivable to its end.
#include <gtest/gtest.h>

#include "content/tk/Cars.h"
#include "content/tk/StuntLevels.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"

using namespace sd;

TEST(StuntRecipes, EveryLevelReadsWithoutErrorsAndBadWordsAreReported) {
    ASSERT_EQ(content::stuntLevelRecipes().size(), 31u);
    for (size_t i = 0; i < content::stuntLevelRecipes().size(); ++i) {
        auto r = content::parseRecipe(content::stuntLevelRecipes()[i]);
        EXPECT_TRUE(r.errors.empty()) << "level " << i + 1 << ": " << r.errors.front();
        EXPECT_GT(r.segments.size(), 5u);
    }
    auto bad = content::parseRecipe("S10 Q4 U10 G5/x S-3 P");
    EXPECT_EQ(bad.errors, (std::vector<std::string>{"Q4", "U10", "G5/x", "S-3"}));
    EXPECT_EQ(bad.segments.size(), 2u);
}

namespace {

struct Drive {
    bool finished = false;
    float lowestY = 1e9f;
    float seconds = 0;
};

Drive driveLevel(int index) {
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    GameObject& level = content::buildStuntLevel(scene, index, content::stuntLevelRecipes()[index], index == 30, {});
    GameObject& carTmpl = content::buildCarTemplate(scene, 0, nullptr);
    GameObject& copy = engine.instantiate(level, {0, 0, 0}, Quat{});
    GameObject* start = copy.child(0);
    GameObject& car = engine.instantiate(carTmpl, start->transform().position(), start->transform().rotation());
    engine.frame();
    std::vector<Vec3> points;
    GameObject* route = copy.findChild("Route");
    for (auto& w : route->children()) points.push_back(w->transform().position());
    auto& pilot = car.addComponent<WaypointAutopilot>();
    pilot.targetSpeed = 60;
    pilot.follow(points, false);
    Drive d;
    for (int f = 0; f < 60 * 240 && !pilot.finished; ++f) {
        engine.frame();
        d.lowestY = std::min(d.lowestY, car.transform().position().y);
    }
    d.finished = pilot.finished;
    d.seconds = static_cast<float>(engine.time().time);
    return d;
}

}  // namespace

class StuntLevelDrive : public ::testing::TestWithParam<int> {};

TEST_P(StuntLevelDrive, AutopilotReachesTheEndWithoutFalling) {
    int index = GetParam();
    Drive d = driveLevel(index);
    EXPECT_TRUE(d.finished) << "level " << index + 1 << " not finished in " << d.seconds << " s";
    EXPECT_GT(d.lowestY, content::kSkyHeight - 40) << "level " << index + 1 << ": the car fell";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, StuntLevelDrive, ::testing::Range(0, 31));
