// The classic family played with the mouse in the window: from the classic menu through the car
// shop, the mode and level screens into a level, which the autopilot then drives. Needs a display.
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

constexpr int kWidth = 960, kHeight = 540;

// A click at a point of the 1920x1080 reference canvas (from its centre, y up).
void click(WindowApp& app, Vec2 canvas) {
    const float scale = static_cast<float>(kWidth) / 1920.0f;
    const Vec2 px{kWidth * 0.5f + canvas.x * scale, kHeight * 0.5f + canvas.y * scale};
    app.sendMouseMotion(px);
    app.sendMouseButton(px, true);
    app.stepOneFrame();
    app.sendMouseButton(px, false);
    for (int i = 0; i < 3; ++i) app.stepOneFrame();
}

bool active(Engine& engine, const char* path) {
    GameObject* g = engine.find(path);
    return g && g->activeInHierarchy();
}

bool yellowish(int r, int g, int b) { return r > 150 && g > 110 && b < 80 && r > b + 100; }
bool skyLike(int r, int g, int b) { return b > 150 && b > r + 30 && b >= g; }

}  // namespace

TEST(ClassicWindow, TheMouseTakesThePlayerFromTheClassicMenuIntoALevel) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("menuFamily", 2);  // the classic family was played last
    engine.prefs().setInt("Cash", 2500);
    engine.prefs().setInt("Graphics", 3);    // no first-run defaults in this test
    engine.loadScene("MainMenu");
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.sound = false;
    WindowApp app(engine, o);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.stepOneFrame());
    ASSERT_TRUE(active(engine, "Canvas/ClassicFamily/ClassicMain"));

    click(app, {0, 140});  // Play
    ASSERT_TRUE(active(engine, "Canvas/ClassicFamily/ClassicCars"));
    click(app, {820, 0});  // the next car: the yellow Sprinter, not owned yet
    for (int i = 0; i < 40; ++i) app.stepOneFrame();
    EXPECT_EQ(engine.prefs().getInt("Car"), 1);
    gfx::Image shop = app.capture();
    wtest::keepIfAsked(shop, "classic_car_shop");
    EXPECT_GT(wtest::shareLike(shop, yellowish), 0.01) << "the yellow car on its stage";
    click(app, {560, -380});  // Buy
    EXPECT_EQ(engine.prefs().getInt("unlockedCar1"), 1);
    EXPECT_EQ(engine.prefs().getInt("Cash"), 500);
    for (int i = 0; i < 480; ++i) app.stepOneFrame();  // the celebration ends after 8 s of game time
    ASSERT_TRUE(active(engine, "Canvas/ClassicFamily/ClassicCars/Picker"));
    // By now the cross-promotion panel covers the menu, and its close button has come up.
    ASSERT_TRUE(active(engine, "Canvas/ClassicFamily/Promotion/Card/Close"));
    click(app, {480, 230});
    ASSERT_FALSE(active(engine, "Canvas/ClassicFamily/Promotion"));

    click(app, {560, -380});   // Select
    ASSERT_TRUE(active(engine, "Canvas/ClassicFamily/ClassicModes"));
    click(app, {-420, -160});  // Levels
    ASSERT_TRUE(active(engine, "Canvas/ClassicFamily/ClassicLevels"));
    click(app, {560, -420});   // Play
    app.stepOneFrame();
    ASSERT_EQ(engine.activeSceneName(), "GamePlay");
    CarController* car = CarController::current();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->gameObject().name, "Sprinter(Clone)");
    auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
    pilot.targetSpeed = 70;
    pilot.follow(WaypointRoute::declaredRoute(engine)->points(), false);
    for (int i = 0; i < 420; ++i) app.stepOneFrame();
    gfx::Image level = app.capture();
    wtest::keepIfAsked(level, "classic_level");
    EXPECT_GT(wtest::shareLike(level, skyLike), 0.05);
    EXPECT_GT(car->speedKmh(), 30.0f);
}
