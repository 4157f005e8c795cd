// The chase camera behind the current car, and its boost zoom eased out by "zoomOut".
#include <gtest/gtest.h>

#include "platform/car/CarComponents.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/window/camera/ChaseCamera.h"

using namespace sd;

TEST(ChaseCamera, FollowsTheTargetFromBehindAndTurnsWithIt) {
    Engine engine;
    engine.setRendering(true);  // the camera moves only for a window
    Scene& s = engine.emptyScene();
    auto& car = s.create("Car");
    car.transform().setPosition({10, 0, 20});
    auto& camObj = s.create("Cam");
    camObj.addComponent<Camera>();
    auto& chase = camObj.addComponent<ChaseCamera>();
    chase.target = Ref<GameObject>(car);
    engine.frame();
    Vec3 p = camObj.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, 20 - chase.distance, 1e-3f) << "the first frame cuts to the resting place";
    EXPECT_NEAR(p.y, chase.height, 1e-3f);
    EXPECT_GT(dot(camObj.transform().forward(), Vec3{0, 0, 1}), 0.9f);

    // The car turns right: after a while the camera is behind it again, to its west.
    car.transform().setEulerAngles({0, 90, 0});
    engine.runSeconds(3);
    p = camObj.transform().position();
    EXPECT_NEAR(p.x, 10 - chase.distance, 0.2f);
    EXPECT_NEAR(p.z, 20, 0.2f);
}

TEST(ChaseCamera, ZoomOutTriggerEasesBackToRest) {
    Engine engine;
    engine.setRendering(true);  // the camera moves only for a window
    Scene& s = engine.emptyScene();
    auto& car = s.create("Car");
    auto& camObj = s.create("Cam");
    auto& cam = camObj.addComponent<Camera>();
    auto& anim = camObj.addComponent<Animator>();
    auto& chase = camObj.addComponent<ChaseCamera>();
    chase.target = Ref<GameObject>(car);
    engine.frame();
    EXPECT_EQ(chase.zoom(), 0);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
    anim.setTrigger("zoomOut");
    engine.frame();
    EXPECT_FALSE(anim.isTriggerSet("zoomOut")) << "the camera consumes the trigger";
    EXPECT_EQ(chase.zoom(), 0);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
}

TEST(ChaseCamera, BoostClosesInAndZoomOutEasesBack) {
    Engine engine;
    engine.setRendering(true);  // the camera moves only for a window
    Scene& s = engine.emptyScene();
    auto& carObj = s.create("Car");
    carObj.transform().setPosition({0, 1, 0});
    auto& car = carObj.addComponent<CarController>();
    auto& camObj = s.create("Cam");
    auto& cam = camObj.addComponent<Camera>();
    auto& anim = camObj.addComponent<Animator>();
    auto& chase = camObj.addComponent<ChaseCamera>();  // follows the current car
    engine.frame();
    ASSERT_EQ(CarController::current(), &car);
    for (int i = 0; i < 60; ++i) {
        car.boost();
        engine.frame();
    }
    EXPECT_GT(chase.zoom(), 0.9f);
    EXPECT_GT(cam.fieldOfView, 60 + chase.boostFovGain * 0.9f);
    // The boost ends: the view stays in until the boost button says "zoomOut".
    engine.runSeconds(0.5);
    EXPECT_GT(chase.zoom(), 0.9f);
    anim.setTrigger("zoomOut");
    engine.runSeconds(0.3);
    float midway = chase.zoom();
    EXPECT_LT(midway, 0.9f);
    EXPECT_GT(midway, 0.0f) << "eased, not cut";
    engine.runSeconds(3);
    EXPECT_EQ(chase.zoom(), 0);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
}
