// The tyre sets, spoilers and paint on the TK car models, as the garage and the gameplay car
// show them: stored choices, bad stored IDs, and parts that really differ in shape.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/garage/CarParts.h"
#include "content/tk/Cars.h"
#include "garage/CarPaint.h"
#include "garage/PlayerCustomization.h"
#include "platform/base/Log.h"
#include "platform/look/Renderer.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

namespace {

struct Garage {
    Engine engine;
    Scene* scene;
    GameObject* tmpl;
    Garage(int carIndex, bool gameplay) {
        engine.setPrefs(PreferenceStore::inMemory());
        scene = &engine.emptyScene();
        tmpl = &content::buildCarTemplate(*scene, carIndex, nullptr);
        if (gameplay) content::markGameplayCar(*tmpl);
    }
    GameObject& spawn() { return engine.instantiate(*tmpl, {}, {}); }
};

bool shown(GameObject& car, std::string_view path) { return car.findChild(path)->activeInHierarchy(); }

// What a part looks like: each renderer's shape, size and place, in hierarchy order.
std::vector<std::tuple<int, float, float, float, float, float>> silhouette(GameObject& part) {
    std::vector<std::tuple<int, float, float, float, float, float>> out;
    for (Renderer* r : part.getComponentsInChildren<Renderer>(true)) {
        Vec3 p = r->transform().localPosition();
        out.emplace_back(static_cast<int>(r->shape), r->size.x, r->size.y, r->size.z, p.y, p.z);
    }
    return out;
}

}  // namespace

TEST(CarParts, StoredChoicesShowWhenTheCarSpawns) {
    struct Case {
        bool gameplay;
        int tyres, spoiler, color;
        int shownTyres, shownSpoiler;  // -1: the spoiler is left as built (none)
        int warnings;
    };
    const Case cases[] = {
        {true, 2, 3, 4, 2, 3, 0},
        {true, 0, 0, 0, 0, 0, 0},
        {false, 1, 2, 1, 1, 0, 0},     // the garage shows stored tyres; the panel shows spoilers
        {true, 7, -1, 99, 0, 0, 3},    // IDs beyond the lists: defaults, one warning each
        {false, -3, 5, 12, 0, 0, 2},   // the garage does not read the spoiler on enable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tyres " << c.tyres << " spoiler " << c.spoiler << " color " << c.color);
        Garage g(3, c.gameplay);
        auto& prefs = g.engine.prefs();
        prefs.setInt("PlayerTyres4", c.tyres);  // car index 3 is playerID 4
        prefs.setInt("PlayerSpoiler4", c.spoiler);
        prefs.setInt("PlayerColor4", c.color);
        LogCapture log;
        GameObject& car = g.spawn();
        int warnings = 0;
        for (auto& l : log.lines()) warnings += l.level == LogLevel::Warning;
        EXPECT_EQ(warnings, c.warnings);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(shown(car, "Tyres " + std::to_string(k)), k == c.shownTyres) << "tyres " << k;
            EXPECT_EQ(shown(car, "Spoiler " + std::to_string(k)), k == c.shownSpoiler) << "spoiler " << k;
        }
        EXPECT_TRUE(shown(car, "Wheel FL")) << "the stock wheels stay under every set";
        const Color own = content::tkCarRoster()[3].paint;
        const bool valid = c.color > 0 && c.color < static_cast<int>(garage::paintColors().size());
        const Color want = valid ? garage::paintColors()[static_cast<size_t>(c.color)] : own;
        auto paint = garage::paintMaterials(car);
        ASSERT_FALSE(paint.empty());
        for (auto& m : paint) EXPECT_EQ(m->color(), want);
        EXPECT_EQ(prefs.getInt("PlayerTyres4"), c.tyres) << "a bad stored value is left for the player to fix";
    }
}

TEST(CarParts, PreviewAndPurchaseOfTyresOnTheCar) {
    Garage g(0, false);
    GameObject& car = g.spawn();
    auto& pc = *car.getComponent<PlayerCustomization>();
    EXPECT_EQ(PlayerCustomization::instance.get(), &pc);
    pc.activeTyresID = 3;
    pc.defaultTyres = false;
    pc.updateTyres();
    EXPECT_TRUE(shown(car, "Tyres 3"));
    EXPECT_EQ(g.engine.prefs().getInt("PlayerTyres1"), 0) << "a preview stores nothing";
    pc.activeTyresID = 2;
    pc.buyTyres();
    EXPECT_FALSE(shown(car, "Tyres 3"));
    EXPECT_TRUE(shown(car, "Tyres 2"));
    EXPECT_EQ(g.engine.prefs().getInt("PlayerTyres1"), 2);
    EXPECT_EQ(g.engine.prefs().getInt("tyrePurchased2"), 2);

    // Back to stock: the alternative sets go, the stock wheels stay.
    pc.activeTyresID = 0;
    pc.defaultTyres = true;
    pc.updateTyres();
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(shown(car, "Tyres " + std::to_string(k)));
    EXPECT_TRUE(shown(car, "Wheel RR"));
}

TEST(CarParts, EveryCarHasThreeTyreSetsAndThreeSpoilersOfDifferentShapes) {
    Garage g(0, false);
    for (int i = 0; i < static_cast<int>(content::tkCarRoster().size()); ++i) {
        GameObject& car = content::buildCarTemplate(*g.scene, i, nullptr);
        auto* pc = car.getComponent<PlayerCustomization>();
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->playerID, i + 1);
        ASSERT_EQ(pc->tyresModels.size(), 4u);
        ASSERT_EQ(pc->allSpoiler.size(), 4u);
        EXPECT_EQ(car.getComponent<TyreManager>()->thisModelTyres.size(), 4u);
        for (auto* list : {&pc->tyresModels, &pc->allSpoiler}) {
            EXPECT_TRUE(silhouette(*(*list)[0]).empty()) << "item 0 is the stock set / no spoiler";
            std::set<decltype(silhouette(car))> shapes;
            for (size_t k = 1; k < list->size(); ++k) shapes.insert(silhouette(*(*list)[k]));
            EXPECT_EQ(shapes.size(), 3u) << car.name;
        }
        // Every alternative tyre encloses the stock one, so the stock wheel never shows through.
        for (size_t k = 1; k < 4; ++k) {
            Renderer* tyre = pc->tyresModels[k]->findChild("Wheel FL")->getComponent<Renderer>();
            Renderer* stock = car.findChild("Wheel FL")->getComponent<Renderer>();
            EXPECT_GT(tyre->size.x, stock->size.x);
            EXPECT_GT(tyre->size.y, stock->size.y);
        }
    }
}
