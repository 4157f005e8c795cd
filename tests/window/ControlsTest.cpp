// The desktop controls without a window: keys and gamepad into the car's raw controls, the
// boost button held through the UISystem, the pause key, and the mobile modes' mouse meanings.
#include <gtest/gtest.h>

#include "platform/ads/AdSimulation.h"
#include "platform/car/CarComponents.h"
#include "platform/car/TouchControl.h"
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
    // Over a full-screen ad Esc only skips the ad: the screen under it never sees the key.
    auto& ads = engine.service<ads::AdSimulation>();
    ads.present(ads::Network::Primary, ads::Format::Rewarded, "unit", [](ads::ShowResult) {});
    ASSERT_TRUE(ads.showing());
    controls.key(Key::Escape, true);
    EXPECT_FALSE(ads.showing());
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_FALSE(engine.service<Input>().getKeyDown(Key::Escape)) << "frame " << i;
    }
    controls.key(Key::Escape, false);
    frames(2);

    controls.padAxis(Controls::PadAxis::LeftX, -0.6f);
    controls.padAxis(Controls::PadAxis::TriggerRight, 0.8f);
    frames(1);
    EXPECT_LT(raw().keySteer, -0.4f);
    EXPECT_FALSE(raw().keySteerDigital) << "the stick steers in proportion";
    EXPECT_FLOAT_EQ(raw().keyThrottle, 0.8f);
    controls.padAxis(Controls::PadAxis::LeftX, 0.1f);  // inside the dead zone
    controls.padAxis(Controls::PadAxis::TriggerRight, 0);
    controls.padButton(Controls::PadButton::DpadLeft, true);
    controls.padButton(Controls::PadButton::DpadUp, true);
    frames(1);
    EXPECT_EQ(raw().keySteer, -1);
    EXPECT_TRUE(raw().keySteerDigital) << "the d-pad steers on/off, as the arrow keys do";
    EXPECT_EQ(raw().keyThrottle, 1);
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
    auto& cars = engine.service<CarSystem>();
    element("Button", {0, 400}, {200, 100}).addComponent<Button>();

    // Steering wheel: a drag off the buttons across the wheel's width is full lock.
    settings.mobileController = car::MobileControl::SteeringWheel;
    cars.wheelSpanPixels = 300;
    controls.mouseButton(0, true, {960, 300});
    controls.mouseMove({960 + 150, 300});
    frames(1);
    EXPECT_NEAR(raw().wheel, 0.5f, 1e-4f);
    controls.mouseMove({960 + 400, 300});
    frames(1);
    EXPECT_EQ(raw().wheel, 1.0f);
    // Let go: it springs back over a few frames, not at once.
    controls.mouseButton(0, false, {960 + 400, 300});
    frames(1);
    const float afterOne = raw().wheel;
    EXPECT_GT(afterOne, 0.5f);
    EXPECT_LT(afterOne, 1.0f);
    // Taken hold of again on its way back, it turns on from where it is.
    controls.mouseButton(0, true, {500, 300});
    frames(1);
    EXPECT_FLOAT_EQ(raw().wheel, afterOne);
    controls.mouseButton(0, false, {500, 300});
    frames(engine.fps() / 4);
    EXPECT_EQ(raw().wheel, 0);
    // With no wheel on screen to measure, a drag of 0.3 of the window's height is full lock.
    cars.wheelSpanPixels = 0;
    controls.mouseButton(0, true, {960, 300});
    controls.mouseMove({960 - 0.15f * 1080, 300});
    frames(1);
    EXPECT_NEAR(raw().wheel, -0.5f, 1e-4f);
    controls.mouseButton(0, false, {960 - 0.15f * 1080, 300});
    frames(engine.fps() / 4);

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
}

// Tilt by the pointer: level in a dead zone round the middle, in proportion beyond it, full
// lock only near the edges; held level while the pointer is on a button, so reaching for GAS
// or NOS at the window's edge does not throw the car off the road.
TEST_F(ControlsFixture, TiltFollowsThePointerWithADeadZoneAndIsLevelOverButtons) {
    engine.service<CarSystem>().settings.mobileController = car::MobileControl::Tilt;
    element("Gas", {820, -330}, {180, 240}).addComponent<GasPedal>();
    struct Case {
        const char* where;
        float x, y;
        float tilt;
    } cases[] = {
        {"middle", 960, 500, 0},
        {"inside the dead zone", 960 + 0.06f * 960, 500, 0},
        {"half way into the range", 960 + 0.49f * 960, 500, 0.5f},
        {"a third to the left", 960 - (0.08f + 0.82f / 3) * 960, 500, -1.0f / 3},
        {"near the right edge", 960 + 0.92f * 960, 500, 1},
        {"at the left edge", 0, 500, -1},
        {"over GAS at the edge", 960 + 820, 540 - 330, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        controls.mouseMove({c.x, c.y});
        frames(1);
        EXPECT_NEAR(raw().tilt, c.tilt, 1e-4f);
    }
    // Held down on GAS and dragged off it, the pointer still holds the pedal: still level.
    controls.mouseButton(0, true, {960 + 820, 540 - 330});
    controls.mouseMove({1900, 800});
    frames(1);
    EXPECT_EQ(raw().tilt, 0);
    controls.mouseButton(0, false, {1900, 800});
    frames(1);
    EXPECT_GT(raw().tilt, 0.9f);
    controls.mouseLeft();
    frames(1);
    EXPECT_EQ(raw().tilt, 0);
}

// The mouse takes the throttle over once it drives (a press on the road or the driving
// controls, or a tilt), not for a click on a menu button; a driving key or the pad hands it
// back; the HUD's switch turns it off.
TEST_F(ControlsFixture, TheMouseGetsAnAutomaticThrottleWhileItDrives) {
    auto& cars = engine.service<CarSystem>();
    auto& menu = element("Menu", {0, 400}, {200, 100});
    menu.addComponent<Button>();
    element("Brake", {820, -90}, {180, 150}).addComponent<TouchControl>().kind = TouchKind::Brake;
    auto press = [&](Vec2 p) {
        controls.mouseButton(0, true, p);
        frames(1);
        controls.mouseButton(0, false, p);
        frames(1);
    };
    press({960, 300});
    EXPECT_FALSE(controls.mouseDrives()) << "no car on the road yet";

    scene.create("Car").addComponent<CarController>();
    frames(1);
    press({960, 940});
    EXPECT_FALSE(raw().autoThrottle) << "a menu button";
    press({960 + 820, 540 - 90});
    EXPECT_TRUE(raw().autoThrottle) << "BRAKE is a driving control";
    controls.key(Key::UpArrow, true);
    frames(1);
    EXPECT_FALSE(raw().autoThrottle) << "the keys drive";
    controls.key(Key::UpArrow, false);
    press({960, 300});
    EXPECT_TRUE(raw().autoThrottle) << "a press on the road";
    controls.padAxis(Controls::PadAxis::TriggerRight, 1);
    frames(1);
    EXPECT_FALSE(raw().autoThrottle) << "the pad drives";
    controls.padAxis(Controls::PadAxis::TriggerRight, 0);

    cars.settings.mobileController = car::MobileControl::Tilt;
    controls.mouseMove({1200, 500});
    frames(1);
    EXPECT_TRUE(raw().autoThrottle) << "tilting drives";
    cars.mouseAutoThrottle = false;
    frames(1);
    EXPECT_TRUE(controls.mouseDrives());
    EXPECT_FALSE(raw().autoThrottle) << "switched off";
}
