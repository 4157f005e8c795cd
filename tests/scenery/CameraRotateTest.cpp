// The orbit camera: drag, zoom limits, idle spin, and a scene without a target.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "scenery/CameraRotate.h"

using namespace sd;

namespace {

struct Orbit {
    Engine engine;
    GameObject* target = nullptr;
    GameObject* cam = nullptr;
    CameraRotate* orbit = nullptr;
    Input& input() { return engine.service<Input>(); }

    explicit Orbit(bool withTarget = true) {
        Scene& s = engine.emptyScene();
        cam = &s.create("Main Camera");
        cam->transform().setPosition({0, 2, -5});
        cam->transform().setRotation(Quat::euler(10, 0, 0));
        orbit = &cam->addComponent<CameraRotate>();
        if (withTarget) {
            target = &s.create("Car");
            target->transform().setPosition({0, 1, 0});
            orbit->targetObject = Ref<GameObject>(*target);
        }
        engine.frame();
    }
    // One frame of the pointer held and moved by DX, DY pixels.
    void drag(float dx, float dy) {
        input().moveMouse(input().mousePosition() + Vec2{dx, dy});
        engine.frame();
    }
};

}  // namespace

TEST(CameraRotate, DragOrbitsAndPitchStaysWithinLimits) {
    Orbit o;
    o.input().moveMouse({500, 300});
    o.input().pressMouseButton(0);
    o.engine.frame();
    const float yaw0 = o.orbit->xDeg;
    o.drag(10, 0);  // 10 px x 0.1 sensitivity = one unit: 4 degrees of goal yaw
    EXPECT_NEAR(o.orbit->xDeg - yaw0, 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(o.orbit->idleTimer, 0);

    for (float dy : {-4000.0f, 4000.0f}) {
        for (int i = 0; i < 30; ++i) o.drag(0, dy);
        EXPECT_GE(o.orbit->yDeg, -80.0f);
        EXPECT_LE(o.orbit->yDeg, 80.0f);
        EXPECT_NEAR(std::abs(o.orbit->yDeg), 80.0f, 1e-3f) << "a long drag ends at the limit";
    }
    // Wherever the drag left it, the camera stays on the sphere round the target and looks at it.
    for (int i = 0; i < 120; ++i) o.drag(0, 0);
    Vec3 toTarget = o.target->transform().position() - o.cam->transform().position();
    EXPECT_NEAR(toTarget.length(), 5.0f, 0.05f);
    EXPECT_GT(dot(toTarget.normalized(), o.cam->transform().forward()), 0.999f);
}

TEST(CameraRotate, ScrollZoomIsProportionalAndStopsAtTheLimits) {
    Orbit o;
    o.input().scroll(1);  // one notch in: 0.1 x 0.02 x 40 = 8 % of the distance
    o.engine.frame();
    EXPECT_NEAR(o.orbit->desiredDistance, 5.0f * 0.92f, 1e-4f);
    EXPECT_LT(o.orbit->currentDistance, 5.0f);

    struct Case {
        float notches;
        float limit;
    };
    for (Case c : {Case{40, 0.6f}, Case{-60, 20.0f}}) {
        for (int i = 0; i < 200; ++i) {
            o.input().scroll(c.notches);
            o.engine.frame();
        }
        EXPECT_FLOAT_EQ(o.orbit->desiredDistance, c.limit);
        EXPECT_NEAR(o.orbit->currentDistance, c.limit, 1e-3f);
    }
}

TEST(CameraRotate, IdleSpinStartsAfterTheDelayAndCanBeSwitchedOff) {
    for (float rotateOnOff : {1.0f, 0.0f}) {
        Orbit o;
        o.orbit->rotateOnOff = rotateOnOff;
        const float yaw0 = o.orbit->xDeg;
        o.engine.runFrames(48);  // about 50 idle frames before it starts
        EXPECT_FLOAT_EQ(o.orbit->xDeg, yaw0);
        o.engine.runFrames(600);
        if (rotateOnOff > 0) {
            EXPECT_GT(o.orbit->xDeg, yaw0 + 1.0f);
            EXPECT_GT(o.orbit->idleSmooth, 0);
            EXPECT_LE(o.orbit->idleSmooth, 1);
        } else {
            EXPECT_FLOAT_EQ(o.orbit->xDeg, yaw0) << "switched off: the camera stays put";
        }
    }
}

TEST(CameraRotate, WithoutATargetOrbitsACamTargetInFrontAndReinitialisesWhenEnabled) {
    Orbit o(false);
    GameObject* t = o.engine.find("Cam Target");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(o.orbit->targetObject.get(), t);
    Vec3 expected = Vec3{0, 2, -5} + Quat::euler(10, 0, 0) * Vec3::forward() * 5.0f;
    EXPECT_NEAR(distance(t->transform().position(), expected), 0, 1e-3f);

    // Moved by someone else while disabled: enabling starts from the new pose, no new target.
    o.orbit->setEnabled(false);
    o.cam->transform().setPosition({3, 1, 1});
    o.orbit->desiredDistance = 12;
    o.orbit->setEnabled(true);
    EXPECT_FLOAT_EQ(o.orbit->desiredDistance, 5);
    EXPECT_EQ(o.orbit->position, t->transform().position() - o.cam->transform().forward() * 5.0f);
    EXPECT_EQ(o.engine.findGameObjectsWithTag("Untagged").size(), 2u);
}
