// The car-attack hit detector on traffic cars.
#include "Fixture.h"
#include "platform/look/Renderer.h"
#include "platform/traffic/Traffic.h"
#include "track/collisiondetection.h"

using namespace sd;

namespace {

// Puts one traffic car into a car-attack run and checks which collisions turn it into a wreck,
// what the wreck looks like and how the car recovers when it is recycled. SetUp() builds the child
// objects in the positions the detector works with and attaches the detector last. The tests then
// call ram(), which writes a speed into the tagged label and delivers the collision, because the
// detector takes the speed from that text.
class TrafficHits : public PlayFixture {
  protected:
    void SetUp() override {
        prefs().setInt("modes", 2);
        // A target of 20 makes the remaining count read 19 after the first wreck.
        prefs().setInt("carsattack", 20);
        load();
        Scene& s = *engine.activeScene();
        speedLabel = &s.create("Speed").addComponent<Text>();
        speedLabel->gameObject().tag = "speed";
        traffic = &makeTrafficCar(s, "TrafficCar1", false);
        traffic->layer = engine.layer("Traffic AI");
        traffic->transform().setPosition({0, 0, 200});
        // 0/0/0 body, 0/0/1 wreck effect, 1..4 parts, 5 the bubble with its face.
        GameObject& model = s.create("Model", traffic);
        GameObject& shell = s.create("Shell", model);
        auto& body = s.create("Body", shell).addComponent<Renderer>();
        std::vector<MaterialPtr> mats;
        // Four material slots, so the tests can tell whether the whole body is repainted or just
        // its first slot.
        for (int i = 0; i < 4; ++i)
            mats.push_back(std::make_shared<Material>("Paint", Color::green()));
        body.setSharedMaterials(mats);
        s.create("Smoke", shell).setActive(false);
        // Another part of the model, with a glowing lamp.
        auto& lamp = s.create("Lamp", body.gameObject()).addComponent<Renderer>();
        auto glow = std::make_shared<Material>("Lamp", Color::white());
        // The lamp needs a glow other than black, or going dark would not show.
        glow->setColor("_EmissionColor", Color(1, 0.9f, 0.6f));
        lamp.setSharedMaterial(glow);
        // Children are numbered in creation order: the model must come first, these four take 1 to
        // 4, and the bubble follows at 5.
        for (int i = 1; i <= 4; ++i) s.create("Part" + std::to_string(i), traffic);
        GameObject& bubble = s.create("Emoji", traffic);
        s.create("Face", bubble).setActive(false);
        // Attached once the children and materials exist, so its start-up sees the finished car
        // with its own paint.
        hit = &traffic->addComponent<collisiondetection>();
        engine.frame();
    }

    void ram(const std::string& kmh, GameObject& by) {
        // The text has to be set before the collision is sent, as the hit is judged by what the
        // label says at that moment.
        speedLabel->text = kmh;
        Collision c;
        c.gameObject = &by;
        engine.sendCollision(*traffic, 0, c);
    }
    bool wrecked() const { return traffic->compareTag("Wasted"); }
    Color bodyColour(size_t i) {
        return traffic->findChild("Model/Shell/Body")
            ->getComponent<Renderer>()
            ->material(i)
            ->color();
    }

    Text* speedLabel = nullptr;
    GameObject* traffic = nullptr;
    collisiondetection* hit = nullptr;
};

TEST_F(TrafficHits, OnlyAPlayerRamAtOneHundredTwentyWrecks) {
    // The whole text must be a number: "120km" starts with 120 and still does not count. The
    // wrecking case has to stay last, because the car remains a wreck afterwards.
    struct Case {
        std::string label;
        bool wrecks;
    } cases[] = {{"119", false}, {"abc", false}, {"", false}, {"120km", false}, {"120", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ram(c.label, car());
        EXPECT_EQ(wrecked(), c.wrecks);
    }
    EXPECT_EQ(custom().attackcount, 1);
    ram("200", car());
    EXPECT_EQ(custom().attackcount, 1) << "a wreck ignores further hits";
}

TEST_F(TrafficHits, OtherObjectsDoNotWreck) {
    GameObject& other = engine.activeScene()->create("Truck");
    // 150 is above the limit, so the speed cannot be what spares the car here; the detector must
    // look at who hit it.
    ram("150", other);
    EXPECT_FALSE(wrecked());
    EXPECT_EQ(custom().attackcount, 0);
}

TEST_F(TrafficHits, WreckAndRestore) {
    // Copied, since the wreck is lifted by 4 and the check needs the height from before.
    const Vec3 before = traffic->transform().position();
    ram("130", car());
    EXPECT_TRUE(wrecked());
    EXPECT_EQ(traffic->layer, engine.layer("Default"));
    EXPECT_FALSE(traffic->getComponent<SimpleCar>()->enabled());
    EXPECT_FALSE(traffic->getComponent<TrafficAI>()->enabled());
    EXPECT_TRUE(traffic->findChild("Emoji/Face")->activeSelf());
    EXPECT_TRUE(traffic->findChild("Model/Shell/Smoke")->activeSelf());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(traffic->child(static_cast<size_t>(i))->activeSelf());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bodyColour(i), Color::black());
    // The renderer pointer serves both halves of the test, while sharedMaterial() is asked again
    // at each check, so it does not matter whether the material was recoloured or replaced.
    Renderer* lamp = traffic->findChild("Model/Shell/Body/Lamp")->getComponent<Renderer>();
    EXPECT_EQ(lamp->sharedMaterial()->color(), Color::black()) << "every part burns out";
    EXPECT_EQ(lamp->sharedMaterial()->getColor("_EmissionColor"), Color::black()) << "its lamps go dark";
    EXPECT_TRUE(traffic->getComponent<Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(traffic->getComponent<Rigidbody>()->drag(), 0.8f);
    EXPECT_NEAR(traffic->transform().position().y, before.y + 4, 1e-4);
    EXPECT_EQ(label("AttacksCount").text, "19");

    // The traffic package recycles the car: off and on again.
    traffic->setActive(false);
    // No frame runs before the checks, so the car must be restored by the switch itself. Otherwise
    // a recycled car would appear as a wreck.
    traffic->setActive(true);
    EXPECT_TRUE(traffic->compareTag("TrafficCar"));
    EXPECT_EQ(traffic->layer, engine.layer("Traffic AI"));
    EXPECT_TRUE(traffic->getComponent<SimpleCar>()->enabled());
    EXPECT_TRUE(traffic->getComponent<TrafficNavigation>()->enabled());
    EXPECT_FALSE(traffic->getComponent<Rigidbody>()->isKinematic());
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(traffic->child(static_cast<size_t>(i))->activeSelf());
    // The whole bubble is hidden again, not just the face inside it.
    EXPECT_FALSE(traffic->child(5)->activeSelf());
    EXPECT_FALSE(traffic->findChild("Model/Shell/Smoke")->activeSelf());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bodyColour(i), Color::green()) << "its own paint back";
    // Compared exactly: the glow must be the stored original, not a recomputed one.
    EXPECT_EQ(lamp->sharedMaterial()->getColor("_EmissionColor"), Color(1, 0.9f, 0.6f));
}

}  // namespace
