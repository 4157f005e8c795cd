// The stunt levels as built from their recipes: readable, and each one built with what a stunt
// level needs. Driving them is tests/content/TKGameplayTest.cpp's job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/Content.h"
#include "content/tk/StuntLevels.h"
#include "content/tk/StuntScenery.h"
#include "content/tk/StuntTheme.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

TEST(StuntRecipes, EveryLevelReadsWithoutErrorsAndBadWordsAreReported) {
    ASSERT_EQ(content::stuntLevelRecipes().size(), 31u);
    for (size_t i = 0; i < content::stuntLevelRecipes().size(); ++i) {
        auto r = content::parseRecipe(content::stuntLevelRecipes()[i]);
        EXPECT_TRUE(r.errors.empty()) << "level " << i + 1 << ": " << r.errors.front();
        EXPECT_GT(r.segments.size(), i == 30 ? 1u : 5u);  // the endless level is a start stretch
    }
    auto bad = content::parseRecipe("S10 Q4 U10 G5/x S-3 H0.6 H P");
    EXPECT_EQ(bad.errors, (std::vector<std::string>{"Q4", "U10", "G5/x", "S-3", "H"}));
    EXPECT_EQ(bad.segments.size(), 3u);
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
    GameObject& level = content::buildStuntLevel(
        scene, index, content::stuntLevelRecipes()[static_cast<size_t>(index)], index == 30, {});
    EXPECT_FALSE(log.contains("has no coins")) << "level " << index + 1;
    std::map<std::string, int> count;
    std::vector<GameObject*> open{&level};
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        ++count[g->tag.empty() || g->tag == "Untagged" ? g->name.substr(0, g->name.find(' '))
                                                       : "#" + g->tag];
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
        for (const auto& seg :
             content::parseRecipe(content::stuntLevelRecipes()[static_cast<size_t>(index)])
                 .segments)
            gaps += seg.kind == 'G';
        EXPECT_GE(gaps, 1) << "level " << index + 1 << " has nothing to jump";
    }
    GameObject* route = level.findChild("Route");
    ASSERT_NE(route, nullptr);
    for (auto& wp : route->children())
        EXPECT_NE(wp->name.find(" v"), std::string::npos) << wp->name;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, StuntLevelShape, ::testing::Range(0, 31));

// Low side barriers line the bends of the first levels, less of them later, none in the last
// ten: on the road's edges, low, and clear of the middle lane.
TEST(StuntRoad, BarriersLineTheBendsOfTheFirstLevelsAndFewerLater) {
    // Barriered edges of curve pieces, and curve pieces (each has two edges), ten levels each.
    int lined[3] = {}, edges[3] = {};
    for (int index = 0; index < 30; ++index) {
        Engine engine;
        Scene& scene = engine.emptyScene("Test");
        GameObject& level = content::buildStuntLevel(
            scene, index, content::stuntLevelRecipes()[static_cast<size_t>(index)], false, {});
        std::vector<GameObject*> open{&level};
        int barriers = 0;
        while (!open.empty()) {
            GameObject* g = open.back();
            open.pop_back();
            for (auto& c : g->children()) open.push_back(c.get());
            if (g->name != "Barrier") continue;
            ++barriers;
            const BoxCollider* wall = g->getComponent<BoxCollider>();
            const BoxCollider* road = g->parent()->getComponent<BoxCollider>();
            ASSERT_NE(wall, nullptr);
            ASSERT_NE(road, nullptr) << "a barrier stands on a road piece";
            EXPECT_FALSE(wall->isTrigger);
            EXPECT_LE(wall->size.y, 1.0f)
                << "level " << index + 1 << ": a barrier a car cannot see over";
            const Vec3 at = g->transform().localPosition();
            EXPECT_NEAR(std::abs(at.x) + wall->size.x * 0.5f, road->size.x * 0.5f, 0.01f)
                << "level " << index + 1;
            EXPECT_GT(std::abs(at.x) - wall->size.x * 0.5f, 2.5f)
                << "level " << index + 1 << ": in the middle lane";
            // A barrier on one edge only stands on the outside of the bend, away from where the
            // road turns to.
            if (index >= 10) {
                const GameObject* piece = g->parent();
                const auto& track = piece->parent()->children();
                auto it = std::find_if(track.begin(), track.end(),
                                       [&](const auto& c) { return c.get() == piece; });
                auto next = std::find_if(it + 1, track.end(), [](const auto& c) {
                    return c->name.rfind("Road ", 0) == 0;
                });
                ASSERT_TRUE(next != track.end());
                const Vec3 ahead = (*next)->transform().position() - piece->transform().position();
                const Vec3 right = piece->transform().rotation() * Vec3{1, 0, 0};
                EXPECT_LT(at.x * dot(ahead, right), 0)
                    << "level " << index + 1 << ": a barrier inside the bend";
            }
        }
        if (index < 10) {
            EXPECT_GT(barriers, 0) << "level " << index + 1 << " has no barrier in its bends";
        }
        lined[index / 10] += barriers;
        for (const auto& seg :
             content::parseRecipe(content::stuntLevelRecipes()[static_cast<size_t>(index)])
                 .segments)
            if (seg.kind == 'L' || seg.kind == 'R')
                edges[index / 10] += 2 * std::max(3, static_cast<int>(std::ceil(seg.a / 10.0f)));
    }
    EXPECT_EQ(lined[0], edges[0]) << "every bend of the first ten levels has both edges lined";
    EXPECT_GT(lined[1], 0);
    EXPECT_LT(lined[1] * 2, edges[1]) << "less than half of the bends' edges of levels 11-20";
    EXPECT_EQ(lined[2], 0);
}

// Road pieces overlap a little so no gap opens; where the road tips over a crest (a ramp or a
// climb onto the flat, the flat onto a descent) no piece's look may stand up above the next
// one's surface as a step.
TEST(StuntRoad, NoStepWhereTheRoadTipsOverACrest) {
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    GameObject& level =
        content::buildStuntLevel(scene, 0, "S40 U20/3 S40 D40/6 S40 C3 S40 D30/3 S20", false, {});
    std::vector<GameObject*> pieces, open{&level};
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        if ((g->name.rfind("Road ", 0) == 0 || g->name.rfind("Ramp ", 0) == 0) &&
            g->getComponent<BoxCollider>())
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
                    EXPECT_LT(at.y, qr.size.y * 0.5f + 0.005f)
                        << p->name << " stands up over " << q->name;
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
        auto rockRadius = [&](float y) {
            return std::max(0.0f, rock.size.x * 0.5f * (rockTop - y) / rock.size.y);
        };
        auto capRadius = [&](float y) { return snow.size.x * 0.5f * (capTop - y) / snow.size.y; };
        for (float y : {capTop - snow.size.y, rockTop})
            EXPECT_GT(capRadius(y) - rockRadius(y), 0.5f) << m->name << " at height " << y;
    }
    EXPECT_GE(caps, 5);
}

// Each level plays in its setting: six levels a setting, in order, and the level laid in the
// scene sets the sky, the fog and the sun to its own (night rooftops at night, the volcano at
// sunset) and shows the floating islands only over the sky islands; the endless track keeps
// the scene's sky.
TEST(StuntThemes, EachLevelSetsTheSkyFogAndSunOfItsSetting) {
    struct Case {
        int index;
        content::StuntThemeKind kind;
        float timeOfDay;
    };
    float sunPitches[5] = {};
    for (const Case& k : {Case{0, content::StuntThemeKind::SkyIslands, 0},
                          Case{7, content::StuntThemeKind::Canyon, 0.3f},
                          Case{12, content::StuntThemeKind::FrozenLake, 0},
                          Case{23, content::StuntThemeKind::NightRooftops, 2},
                          Case{29, content::StuntThemeKind::Volcano, 1}}) {
        SCOPED_TRACE(k.index + 1);
        ASSERT_EQ(content::stuntLevelTheme(k.index), k.kind);
        Engine engine;
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", k.index);
        engine.loadScene("TK_Gameplay");
        engine.runFrames(3);
        const RenderSettings& look = engine.service<RenderSettings>();
        ASSERT_NE(look.skybox(), nullptr);
        EXPECT_EQ(look.skybox()->name, std::string("Sky ") + content::stuntThemeName(k.kind));
        EXPECT_FLOAT_EQ(look.skybox()->getFloat("_TimeOfDay"), k.timeOfDay);
        EXPECT_TRUE(look.fog().enabled);
        EXPECT_NE(engine.find("Level " + std::to_string(k.index + 1) + "(Clone)/Setting"), nullptr)
            << "its scenery";
        const GameObject* island = engine.find("Island 1");
        EXPECT_EQ(island && island->activeInHierarchy(),
                  k.kind == content::StuntThemeKind::SkyIslands)
            << "the floating islands belong to the sky";
        for (const Light* light : engine.findObjectsOfType<Light>())
            if (light->shadows)
                sunPitches[static_cast<int>(k.kind)] = light->transform().eulerAngles().x;
    }
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(sunPitches[i], sunPitches[0]) << "setting " << i << " has its own sun";
    EXPECT_EQ(content::stuntLevelTheme(30), std::nullopt);
    EXPECT_EQ(content::stuntLevelTheme(-1), std::nullopt);
}
