// Moving obstacles of the stunt roads follow the game clock: a pusher swings AMPLITUDE each way
// along its local x, an arm turns once a period, and both stand still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "track/StuntObstacle.h"

using namespace sd;

TEST(StuntObstacle, SlidesAndTurnsOnTheGameClock) {
    Engine engine;
    Scene& s = engine.emptyScene("Obstacles");
    GameObject& pusher = s.create("Pusher");
    pusher.transform().setLocalPosition({10, 0, 0});
    pusher.transform().setLocalRotation(Quat::euler(0, 90, 0));  // local x is world -z
    pusher.addComponent<BoxCollider>();
    pusher.addComponent<Rigidbody>();
    auto& slide = pusher.addComponent<StuntObstacle>();
    slide.amplitude = 2;
    slide.period = 4;
    GameObject& arm = s.create("Arm");
    arm.addComponent<BoxCollider>().size = {6, 1, 1};
    arm.addComponent<Rigidbody>();
    auto& turn = arm.addComponent<StuntObstacle>();
    turn.spin = true;
    turn.period = 4;

    engine.runSeconds(1.0);  // a quarter period: the pusher at its far end, the arm a quarter round
    EXPECT_NEAR(pusher.transform().position().z, -2, 0.1f);
    EXPECT_NEAR(pusher.transform().position().x, 10, 0.01f);
    EXPECT_NEAR(std::abs((arm.transform().rotation() * Vec3::right()).z), 1, 0.05f);
    engine.runSeconds(1.0);
    EXPECT_NEAR(pusher.transform().position().z, 0, 0.1f);
    EXPECT_TRUE(pusher.getComponent<Rigidbody>()->isKinematic());

    const Vec3 held = pusher.transform().position();
    engine.time().timeScale = 0;
    engine.runSeconds(1.0);
    EXPECT_NEAR(distance(pusher.transform().position(), held), 0, 1e-4f) << "paused";
}
