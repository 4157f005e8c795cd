// The soft shadow under a car where no shadow map is drawn: laid on the ground straight below
// the car along its heading, fading as the car rises, gone beyond reach or when nothing is
// under the car.
#include <gtest/gtest.h>

#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/window/CarShadows.h"

using namespace sd;

TEST(CarShadows, APatchOnTheGroundBelowEachCarFadingWithHeight) {
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    GameObject& ground = scene.create("Ground");
    ground.transform().setPosition({0, -1, 0});
    ground.addComponent<BoxCollider>().size = {200, 2, 200};
    ground.getComponent<BoxCollider>()->refresh();
    GameObject& car = scene.create("Car");
    car.transform().setPosition({3, 0.7f, 5});
    car.transform().setRotation(Quat::euler(0, 90, 0));  // heading along +x
    car.addComponent<CarController>();
    engine.frame(0.02f);

    std::vector<gfx::GroundShadow> low = gfx::carGroundShadows(engine, {0, 3, -5});
    ASSERT_EQ(low.size(), 1u);
    for (Vec3 c : low[0].corners) EXPECT_NEAR(c.y, 0.04f, 0.01f) << "just above the ground";
    // The long side runs along the heading, round the car's place.
    Vec3 along = low[0].corners[3] - low[0].corners[0];
    EXPECT_GT(std::fabs(along.x), 4.5f);
    EXPECT_NEAR(along.z, 0, 0.01f);
    Vec3 mid = (low[0].corners[0] + low[0].corners[2]) * 0.5f;
    EXPECT_NEAR(mid.x, 3, 0.01f);
    EXPECT_NEAR(mid.z, 5, 0.01f);

    car.transform().setPosition({3, 6, 5});  // in a jump
    std::vector<gfx::GroundShadow> high = gfx::carGroundShadows(engine, {0, 3, -5});
    ASSERT_EQ(high.size(), 1u);
    EXPECT_LT(high[0].darkness, low[0].darkness * 0.7f);

    EXPECT_TRUE(gfx::carGroundShadows(engine, {0, 3, -5}, 2).empty()) << "beyond reach";
    car.transform().setPosition({150, 0.7f, 5});  // off the ground's edge
    EXPECT_TRUE(gfx::carGroundShadows(engine, {150, 3, 0}).empty());
}
