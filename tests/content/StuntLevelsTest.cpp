// The stunt levels as built from their recipes: readable, and each one built with what a stunt
// level needs. Driving them is tests/content/TKGameplayTest.cpp's job.
#include <gtest/gtest.h>

#include <map>

#include "content/tk/StuntLevels.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

using namespace sd;

TEST(StuntRecipes, EveryLevelReadsWithoutErrorsAndBadWordsAreReported) {
    ASSERT_EQ(content::stuntLevelRecipes().size(), 31u);
    for (size_t i = 0; i < content::stuntLevelRecipes().size(); ++i) {
        auto r = content::parseRecipe(content::stuntLevelRecipes()[i]);
        EXPECT_TRUE(r.errors.empty()) << "level " << i + 1 << ": " << r.errors.front();
        EXPECT_GT(r.segments.size(), i == 30 ? 1u : 5u);  // the endless level is a start stretch
    }
    auto bad = content::parseRecipe("S10 Q4 U10 G5/x S-3 P");
    EXPECT_EQ(bad.errors, (std::vector<std::string>{"Q4", "U10", "G5/x", "S-3"}));
    EXPECT_EQ(bad.segments.size(), 2u);
}

// What every level is built with: ramps and gaps to jump, a save point, coins, a finish, a
// failure volume and a kill plane, and a route whose points say how fast to drive. The endless
// level is a start stretch with coins, ending where the endless track joins.
class StuntLevelShape : public ::testing::TestWithParam<int> {};

TEST_P(StuntLevelShape, EveryLevelHasWhatAStuntLevelNeeds) {
    const int index = GetParam();
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    LogCapture log;
    GameObject& level =
        content::buildStuntLevel(scene, index, content::stuntLevelRecipes()[static_cast<size_t>(index)], index == 30, {});
    EXPECT_FALSE(log.contains("has no coins")) << "level " << index + 1;
    std::map<std::string, int> count;
    std::vector<GameObject*> open{&level};
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        ++count[g->tag.empty() || g->tag == "Untagged" ? g->name.substr(0, g->name.find(' ')) : "#" + g->tag];
        for (auto& c : g->children()) open.push_back(c.get());
    }
    EXPECT_GE(count["#coin"], 3) << "level " << index + 1;
    EXPECT_GE(count["#GameOver"], 1) << "level " << index + 1;
    EXPECT_EQ(count["KillPlane"], 1) << "level " << index + 1;
    if (index == 30) {
        // The endless level is its start stretch; the road laid at run time joins at "End".
        EXPECT_NE(level.findChild("End"), nullptr);
    } else {
        EXPECT_GE(count["Ramp"], 1) << "level " << index + 1;
        EXPECT_GE(count["#SavePoint"], 1) << "level " << index + 1;
        EXPECT_EQ(count["#Finish"], 1) << "level " << index + 1;
        int gaps = 0;
        for (const auto& seg : content::parseRecipe(content::stuntLevelRecipes()[static_cast<size_t>(index)]).segments)
            gaps += seg.kind == 'G';
        EXPECT_GE(gaps, 1) << "level " << index + 1 << " has nothing to jump";
    }
    GameObject* route = level.findChild("Route");
    ASSERT_NE(route, nullptr);
    for (auto& wp : route->children()) EXPECT_NE(wp->name.find(" v"), std::string::npos) << wp->name;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, StuntLevelShape, ::testing::Range(0, 31));
