// The on-screen steering arrows drive the car in every gameplay scene: a player with only a
// mouse or a finger holds an arrow and the car turns that way, and lets go and it stops turning.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/TouchControl.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

namespace {

struct SceneCase {
    const char* scene;
    const char* modeKey;  // the preference the family's menu stores for the mode played
    int mode;
    const char* arrows;  // the path of the panel holding SteerLeft and SteerRight
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

constexpr SceneCase kScenes[] = {
    {"TK_Gameplay", "modes", 1, "Canvas/HUD/Controls/ControlButtons"},
    {"Gameplay", "mode", 1, "Canvas/HUD/Controls"},
    {"GamePlay", "Mode", 1, "Canvas/GameplayCanvas/RccCanvas"},
};

// Degrees the car's heading turns towards its right over SECONDS at full throttle.
float turnRight(Engine& engine, float seconds) {
    CarController& car = *CarController::current();
    const Vec3 forward = car.transform().forward();
    const Vec3 right = car.transform().right();
    engine.service<CarSystem>().controls.keyThrottle = 1;
    engine.runSeconds(seconds);
    const Vec3 f = car.transform().forward();
    return std::atan2(dot(f, right), dot(f, forward)) * kRad2Deg;
}

}  // namespace

class TouchSteering : public ::testing::TestWithParam<SceneCase> {};

TEST_P(TouchSteering, HoldingAnArrowTurnsTheCarThatWay) {
    const SceneCase& c = GetParam();
    for (const char* side : {"SteerLeft", "SteerRight"}) {
        SCOPED_TRACE(side);
        Engine engine;
        content::registerScenes(engine);
        engine.prefs().setInt(c.modeKey, c.mode);
        engine.prefs().setInt("stuntLevels", 0);
        engine.loadScene(c.scene);
        engine.runSeconds(7.0);  // past any intro that holds the car
        ASSERT_NE(CarController::current(), nullptr);
        GameObject* arrow = engine.find(std::string(c.arrows) + "/" + side);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->activeInHierarchy()) << "a player can reach it";
        auto* touch = arrow->getComponent<TouchControl>();
        ASSERT_NE(touch, nullptr);

        turnRight(engine, 1.0f);  // up to speed, straight on
        touch->onPointerDown();
        const float held = turnRight(engine, 1.0f);
        touch->onPointerUp();
        const float sign = std::string_view(side) == "SteerRight" ? 1.0f : -1.0f;
        EXPECT_GT(held * sign, 5.0f) << "the car turned " << held << " degrees to the right";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGameplayScene, TouchSteering, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.scene); });
