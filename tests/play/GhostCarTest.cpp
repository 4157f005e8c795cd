// The ghost car never hides the player's car: it fades as it comes nearer the camera than the
// player's car and is not drawn at all close to the camera.
#include <gtest/gtest.h>

#include "platform/car/CarComponents.h"
#include "platform/look/Camera.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "play/GhostCar.h"

using namespace sd;

TEST(GhostCar, FadesAsItNearsTheCameraAndIsGoneCloseToIt) {
    Engine engine;
    Scene& s = engine.emptyScene();
    // The player's car 9 m ahead of the camera, as a chase camera has it.
    GameObject& carObj = s.create("Car");
    carObj.transform().setPosition({0, 0.5f, 9});
    carObj.addComponent<CarController>();
    auto& body = carObj.addComponent<Renderer>();
    body.size = {1.9f, 1.2f, 4.2f};
    body.setSharedMaterials({std::make_shared<Material>("Paint", Color(0.9f, 0.1f, 0.1f)),
                             std::make_shared<Material>("Glass", Color(0.1f, 0.1f, 0.15f))});
    GameObject& camObj = s.create("Main Camera");
    camObj.tag = "MainCamera";
    camObj.addComponent<Camera>();
    engine.frame();
    ASSERT_EQ(CarController::current(), carObj.getComponent<CarController>());

    GhostCar& ghost = GhostCar::create(engine, carObj);
    Renderer* look = ghost.gameObject().getComponentsInChildren<Renderer>(true).at(0);
    struct Case {
        const char* where;
        float z;  // along the line from the camera to the car
        float lo, hi;
    };
    // Back and forth: the fade follows the ghost both ways.
    const Case cases[] = {{"on the player's car", 9, 1, 1},
                          {"ahead of it", 20, 1, 1},
                          {"a car length behind it, between it and the camera", 5, 0.1f, 0.8f},
                          {"two metres from the camera", 2, 0, 0},
                          {"beside the player's car again", 9, 1, 1}};
    float last = 1;
    for (const Case& c : cases) {
        ghost.transform().setPosition({1.5f, 0.5f, c.z});
        engine.frame();
        EXPECT_GE(ghost.opacity(), c.lo) << c.where;
        EXPECT_LE(ghost.opacity(), c.hi) << c.where;
        for (const MaterialPtr& m : look->sharedMaterials())
            EXPECT_NEAR(m->color().a, GhostCar::kAlpha * ghost.opacity(), 1e-5f) << c.where;
        EXPECT_EQ(look->enabled(), ghost.opacity() > 0.01f) << c.where << ": drawn only while seen";
        if (c.z < 9) {
            EXPECT_LT(ghost.opacity(), last) << c.where << ": fainter the nearer it is";
        }
        last = ghost.opacity();
    }
}
