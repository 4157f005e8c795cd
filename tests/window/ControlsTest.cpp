// The desktop controls without a window: keys and gamepad into the car's raw controls, the
// boost button held through the UISystem, the pause key, and the mobile modes' mouse meanings.
#include <gtest/gtest.h>

#include "platform/car/CarComponents.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Controls.h"
#include "track/noscontroller.h"

using namespace sd;

namespace {

class Menu : public Behaviour {
    SD_COMPONENT(Menu, Behaviour)
  public:
    int paused = 0, resumed = 0;
    void gamePause() { ++paused; }
    void resume() { ++resumed; }
    static void describe(Describe<Menu>& d) {
        d.op("gamePause", &Menu::gamePause).op("resume", &Menu::resume);
    }
};
SD_REGISTER(Menu)

class ControlsFixture : public ::testing::Test {
  protected:
    Engine engine;
    Scene& scene = engine.emptyScene("Controls");
    UISystem& ui = engine.service<UISystem>();
    Controls controls{engine};
    GameObject& canvas = makeCanvas();

    GameObject& makeCanvas() {
        ui.setScreenSize({1920, 1080});
        auto& g = scene.create("Canvas");
        g.addComponent<RectTransform>();
        g.addComponent<Canvas>();
        return g;
    }
    GameObject& element(std::string name, Vec2 pos, Vec2 size) {
        auto& g = scene.create(std::move(name), canvas);
        g.addComponent<RectTransform>().place(pos, size);
        g.addComponent<Image>();
        return g;
    }
    RawCarControls& raw() { return engine.service<CarSystem>().controls; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            controls.beforeFrame();
            engine.frame();
        }
    }
};

}  // namespace

TEST_F(ControlsFixture, KeysAndGamepadDriveTheCar) {
    struct Case {
        std::vector<Key> keys;
        float throttle, brake, steer;
        bool handbrake;
    } cases[] = {
        {{Key::UpArrow}, 1, 0, 0, false},
        {{Key::W, Key::D}, 1, 0, 1, false},
        {{Key::S, Key::A}, 0, 1, -1, false},
        {{Key::Space}, 0, 0, 0, true},
        {{Key::LeftArrow, Key::RightArrow}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) controls.key(k, true);
        frames(1);
        EXPECT_EQ(raw().keyThrottle, c.throttle);
        EXPECT_EQ(raw().keyBrake, c.brake);
        EXPECT_EQ(raw().keySteer, c.steer);
        EXPECT_TRUE(raw().keySteerDigital) << "keys steer on/off";
        EXPECT_EQ(raw().keyHandbrake, c.handbrake);
        for (Key k : c.keys) controls.key(k, false);
        frames(1);
        EXPECT_EQ(raw().keyThrottle, 0);
        EXPECT_EQ(raw().keySteer, 0);
    }
    // The game reads the same keys through the Input service.
    controls.key(Key::Escape, true);
    frames(1);
    EXPECT_TRUE(engine.service<Input>().getKeyDown(Key::Escape));
    controls.key(Key::Escape, false);

    controls.padAxis(Controls::PadAxis::LeftX, -0.6f);
    controls.padAxis(Controls::PadAxis::TriggerRight, 0.8f);
    frames(1);
    EXPECT_LT(raw().keySteer, -0.4f);
    EXPECT_FALSE(raw().keySteerDigital) << "the stick steers in proportion";
    EXPECT_FLOAT_EQ(raw().keyThrottle, 0.8f);
    controls.padAxis(Controls::PadAxis::LeftX, 0.1f);  // inside the dead zone
    controls.padRemoved();
    frames(1);
    EXPECT_EQ(raw().keySteer, 0);
    EXPECT_EQ(raw().keyThrottle, 0);
}

TEST_F(ControlsFixture, ShiftAndPadAHoldTheBoostButtonOfTheBoostComponent) {
    auto& button = element("Boost", {700, -300}, {200, 200});
    auto& nos = scene.create("Nos").addComponent<noscontroller>();
    nos.nos_button = Ref<GameObject>(button);
    auto& et = button.addComponent<EventTrigger>();
    et.pointerDown.add(nos, "mouseDown");
    et.pointerUp.add(nos, "mouseUp");
    int downs = 0, ups = 0;
    et.pointerDown.addListener([&] { ++downs; });
    et.pointerUp.addListener([&] { ++ups; });
    frames(1);

    controls.key(Key::LeftShift, true);
    frames(2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(nos.held());
    EXPECT_EQ(controls.boostButton(), &button);
    // The pad's A while shift is still held changes nothing; the last release lets go.
    controls.padButton(Controls::PadButton::A, true);
    controls.key(Key::LeftShift, false);
    frames(2);
    EXPECT_EQ(ups, 0);
    controls.padButton(Controls::PadButton::A, false);
    frames(2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(nos.held());

    // A hidden boost button is not pressed.
    button.setActive(false);
    controls.key(Key::LeftShift, true);
    frames(2);
    controls.key(Key::LeftShift, false);
    frames(2);
    EXPECT_EQ(downs, 1);
}

TEST_F(ControlsFixture, PTapsPauseThenResume) {
    auto& menu = scene.create("Menu").addComponent<Menu>();
    auto& pauseObj = element("Pause", {-800, 450}, {100, 100});
    pauseObj.addComponent<Button>().onClick.add(menu, "gamePause");
    auto& panel = element("PauseMenu", {0, 0}, {600, 400});
    panel.addComponent<Button>().onClick.add(menu, "resume");
    panel.setActive(false);
    // Pausing shows the menu; the pause button stays on display behind it (as in a stunt
    // level), so P must find the menu's resume first.
    pauseObj.getComponent<Button>()->onClick.addListener([&] { panel.setActive(true); });
    panel.getComponent<Button>()->onClick.addListener([&] { panel.setActive(false); });
    frames(1);

    controls.key(Key::P, true);
    controls.key(Key::P, false);
    frames(2);
    EXPECT_EQ(menu.paused, 1);
    EXPECT_EQ(menu.resumed, 0);
    controls.key(Key::P, true);
    controls.key(Key::P, false);
    frames(2);
    EXPECT_EQ(menu.paused, 1);
    EXPECT_EQ(menu.resumed, 1);
    controls.key(Key::P, true);
    controls.key(Key::P, false);
    frames(2);
    EXPECT_EQ(menu.paused, 2);
}

TEST_F(ControlsFixture, MobileModesGetMouseMeanings) {
    auto& settings = engine.service<CarSystem>().settings;
    element("Button", {0, 400}, {200, 100}).addComponent<Button>();

    // Steering wheel: a drag off the buttons turns it; letting go centres it.
    settings.mobileController = car::MobileControl::SteeringWheel;
    controls.mouseButton(0, true, {960, 300});
    controls.mouseMove({960 + 192, 300});
    frames(1);
    EXPECT_NEAR(raw().wheel, 0.5f, 1e-4f);
    controls.mouseButton(0, false, {960 + 192, 300});
    frames(1);
    EXPECT_EQ(raw().wheel, 0);

    // A drag that starts on a button does not steer.
    controls.mouseButton(0, true, {960, 940});
    controls.mouseMove({1500, 940});
    frames(1);
    EXPECT_EQ(raw().wheel, 0);
    controls.mouseButton(0, false, {1500, 940});

    // Joystick: the drag is the stick, at most full deflection.
    settings.mobileController = car::MobileControl::Joystick;
    controls.mouseButton(0, true, {500, 300});
    controls.mouseMove({500, 900});
    frames(1);
    EXPECT_NEAR(raw().joystick.y, 1.0f, 1e-4f);
    EXPECT_NEAR(raw().joystick.x, 0.0f, 1e-4f);
    controls.mouseButton(0, false, {500, 900});

    // Tilt: the pointer's place across the window, level in the middle.
    settings.mobileController = car::MobileControl::Tilt;
    controls.mouseMove({960, 500});
    frames(1);
    EXPECT_NEAR(raw().tilt, 0.0f, 1e-4f);
    controls.mouseMove({1900, 500});
    frames(1);
    EXPECT_GT(raw().tilt, 0.9f);
    controls.mouseLeft();
    frames(1);
    EXPECT_EQ(raw().tilt, 0);
}
