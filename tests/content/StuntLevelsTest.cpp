// The stunt levels as built from their recipes: readable, and each one built with what a stunt
// level needs. Driving them is tests/content/TKGameplayTest.cpp's job.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/tk/StuntLevels.h"
#include "content/tk/StuntScenery.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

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

// Road pieces overlap a little so no gap opens; where the road tips over a crest (a ramp or a
// climb onto the flat, the flat onto a descent) no piece's look may stand up above the next
// one's surface as a step.
TEST(StuntRoad, NoStepWhereTheRoadTipsOverACrest) {
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    GameObject& level = content::buildStuntLevel(scene, 0, "S40 U20/3 S40 D40/6 S40 C3 S40 D30/3 S20", false, {});
    std::vector<GameObject*> pieces, open{&level};
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        if ((g->name.rfind("Road ", 0) == 0 || g->name.rfind("Ramp ", 0) == 0) && g->getComponent<BoxCollider>())
            pieces.push_back(g);
        for (auto& c : g->children()) open.push_back(c.get());
    }
    ASSERT_GE(pieces.size(), 6u);
    int near = 0;
    for (GameObject* p : pieces) {
        const Renderer& r = *p->getComponent<Renderer>();
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                const Vec3 corner = p->transform().transformPoint(
                    r.center + Vec3{(r.size.x - 0.1f) * sx, r.size.y * 0.5f, r.size.z * sz});
                for (GameObject* q : pieces) {
                    if (q == p) continue;
                    const Renderer& qr = *q->getComponent<Renderer>();
                    const Vec3 at = q->transform().inverseTransformPoint(corner) - qr.center;
                    const bool over = std::abs(at.x) < qr.size.x * 0.5f - 0.01f &&
                                      std::abs(at.z) < qr.size.z * 0.5f - 0.01f &&
                                      std::abs(at.y - qr.size.y * 0.5f) < 0.5f;
                    if (!over) continue;
                    ++near;
                    EXPECT_LT(at.y, qr.size.y * 0.5f + 0.005f) << p->name << " stands up over " << q->name;
                }
            }
    }
    EXPECT_GT(near, 0) << "the check saw the joints";
}

// The far mountains' snow caps stand clear of the rock at every height they cover, so the
// depth buffer tells them apart nearly a kilometre away (a cap flush with the slopes speckles
// through them). Cones narrow linearly, so the cap's foot and the mountain's apex bound it.
TEST(StuntScenery, SnowCapsStandClearOfTheirMountains) {
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    GameObject& env = scene.create("Environment");
    content::dressStuntSky(scene, env);
    int caps = 0;
    for (auto& m : env.children()) {
        GameObject* cap = m->findChild("Cap");
        if (!cap) continue;
        ++caps;
        const Renderer& rock = *m->getComponent<Renderer>();
        const Renderer& snow = *cap->getComponent<Renderer>();
        const float rockTop = m->transform().position().y + rock.size.y * 0.5f;
        const float capTop = cap->transform().position().y + snow.size.y * 0.5f;
        auto rockRadius = [&](float y) { return std::max(0.0f, rock.size.x * 0.5f * (rockTop - y) / rock.size.y); };
        auto capRadius = [&](float y) { return snow.size.x * 0.5f * (capTop - y) / snow.size.y; };
        for (float y : {capTop - snow.size.y, rockTop})
            EXPECT_GT(capRadius(y) - rockRadius(y), 0.5f) << m->name << " at height " << y;
    }
    EXPECT_GE(caps, 5);
}
