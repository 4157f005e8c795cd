// The interface in the window: clicks are taps through the UISystem, and elements are drawn
// in their rectangles with their looks. Needs a display (CI runs these under xvfb-run).
#include <optional>

#include "TestScene.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

// Builds a small interface over the driving scene, opens it in a hidden window and checks what
// input and drawing make of it. Buttons and triggers in the scene are wired by name to operations
// of this counter, so a test sends mouse or key events, steps some frames and reads the counts.
// Looks are checked on captured frames, at points taken from the elements' own rectangles. The
// fixture builds a new engine and window for each test, so counts start at zero.
class ClickCounter : public Behaviour {
    SD_COMPONENT(ClickCounter, Behaviour)
  public:
    int clicks = 0, downs = 0, ups = 0;
    void Clicked() { ++clicks; }
    void Down() { ++downs; }
    void Up() { ++ups; }
    static void describe(Describe<ClickCounter>& d) {
        // The names given here are the ones the scene's event wiring uses as strings, so renaming
        // one means changing buildUiScene too. "gamePause" is a second name for Clicked, which is
        // why taps on the pause button are read from clicks.
        d.field("clicks", &ClickCounter::clicks)
            .op("Clicked", &ClickCounter::Clicked)
            .op("Down", &ClickCounter::Down)
            .op("Up", &ClickCounter::Up)
            .op("gamePause", &ClickCounter::Clicked);
    }
};
SD_REGISTER(ClickCounter)

constexpr Color kFill{0.1f, 0.9f, 0.2f};
// Near white, about 242 of 255 in each channel, so that a dimmed or pressed look shows as a clear
// drop. Go and Locked share it, which leaves their state as the difference between them.
constexpr Color kButton{0.95f, 0.95f, 0.95f};

// Returns the new child so that the caller can go on adding its graphic and its input component to
// the same object.
GameObject& element(Scene& s, std::string name, GameObject& parent, Vec2 pos, Vec2 size) {
    auto& g = s.create(std::move(name), parent);
    g.addComponent<RectTransform>().place(pos, size);
    return g;
}

// The driving scene with a canvas (reference 640x360) holding: an interactable and a locked
// button wired to a counter, a gauge half filled from the left, a white label, the boost
// button "NosButton" (pointer down/up wired) and a pause button.
void buildUiScene(Scene& s) {
    wtest::buildDrivingScene(s);
    // Each counter sits on an object of its own, because the tests find counters by object name
    // and a call that reaches the wrong one must show.
    auto& counters = s.create("Counters");
    auto& go = counters.addComponent<ClickCounter>();
    auto& locked = s.create("LockedCounter").addComponent<ClickCounter>();
    auto& nos = s.create("NosCounter").addComponent<ClickCounter>();
    auto& pause = s.create("PauseCounter").addComponent<ClickCounter>();

    auto& canvasObj = s.create("Canvas");
    canvasObj.addComponent<RectTransform>();
    // The same size as the window that SetUp asks for.
    canvasObj.addComponent<Canvas>().referenceResolution = {640, 360};

    auto& goObj = element(s, "Go", canvasObj, {-200, 100}, {160, 80});
    goObj.addComponent<Image>().color = kButton;
    goObj.addComponent<Button>().onClick.add(go, "Clicked");
    auto& lockedObj = element(s, "Locked", canvasObj, {200, 100}, {160, 80});
    lockedObj.addComponent<Image>().color = kButton;
    auto& lb = lockedObj.addComponent<Button>();
    // The locked button is wired like the other one, so a count of zero comes from this flag and
    // not from a missing connection.
    lb.interactable = false;
    lb.onClick.add(locked, "Clicked");

    auto& gauge = element(s, "Gauge", canvasObj, {0, -20}, {200, 40});
    auto& gi = gauge.addComponent<Image>();
    gi.color = kFill;
    // Half filled, so the drawing test can look at a quarter and at three quarters of the width
    // and expect fill at the first point only.
    gi.imageType = ImageType::Filled;
    gi.setFillAmount(0.5f);
    gi.raycastTarget = false;

    auto& label = element(s, "Label", canvasObj, {0, -100}, {400, 60});
    auto& t = label.addComponent<Text>();
    t.text = "SPEED 120";
    t.fontSize = 40;
    t.color = Color::white();
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;

    auto& nosObj = element(s, "NosButton", canvasObj, {260, -120}, {80, 80});
    nosObj.addComponent<Image>().color = Color(0.2f, 0.4f, 1.0f);
    auto& et = nosObj.addComponent<EventTrigger>();
    // Down and up go to separate counts, so a button still held (1 down, 0 up) can be told from a
    // finished tap (1 and 1).
    et.pointerDown.add(nos, "Down");
    et.pointerUp.add(nos, "Up");

    auto& pauseObj = element(s, "PauseButton", canvasObj, {-280, 150}, {50, 50});
    pauseObj.addComponent<Image>();
    pauseObj.addComponent<Button>().onClick.add(pause, "gamePause");
}

// Shared setup and helpers. When SetUp skips for lack of a display, GoogleTest does not run the
// test body, so the bodies can use app without a null check.
class WindowUi : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        engine.registerScene("UI", buildUiScene);
        // The scene is loaded before the window is made, and one frame is stepped at the end, so
        // every test starts with an interface that has been through a frame.
        engine.loadScene("UI");
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.hidden = true;
        o.sound = false;
        app = std::make_unique<WindowApp>(engine, o);
        ASSERT_TRUE(app->stepOneFrame());
    }
    // The named object must exist and carry a ClickCounter, since both results are dereferenced at
    // once. The names are those created in buildUiScene.
    ClickCounter& counter(const char* name) {
        return *engine.find(name)->getComponent<ClickCounter>();
    }
    Rect rectOf(const char* name) {
        return engine.find(name)->getComponent<RectTransform>()->screenRect();
    }
    // Moves the pointer to the point first, then presses and releases there. An ASSERT that fails
    // in here ends this helper but not the test that called it.
    void click(Vec2 p) {
        app->sendMouseMotion(p);
        app->sendMouseButton(p, true);
        app->sendMouseButton(p, false);
        // A press and release in one batch are spread over two frames.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    }
    // Screen points count y upwards from the bottom while image rows run from the top, hence the
    // flip: in a 640x360 image (5, 5) is row 354, byte (354 * 640 + 5) * 4 = 906260. The point
    // must lie inside the image, and the pointer is good only as long as img lives.
    const uint8_t* pixel(const gfx::Image& img, Vec2 p) {
        int x = static_cast<int>(p.x), y = img.height - 1 - static_cast<int>(p.y);
        return &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
    }
    // Declared before app on purpose: members are destroyed in reverse order, so the window goes
    // before the engine it was built on.
    Engine engine;
    std::unique_ptr<WindowApp> app;
};

}  // namespace

TEST_F(WindowUi, AClickOnAButtonCallsItsOperationOnceAndALockedButtonDoesNothing) {
    struct Case {
        const char* button;
        const char* counter;
        int clicks;
    } cases[] = {{"Go", "Counters", 1}, {"Locked", "LockedCounter", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(rectOf(c.button).center());
        EXPECT_EQ(counter(c.counter).clicks, c.clicks);
    }
    // A click beside the buttons reaches neither.
    click({5, 5});
    // Counts add up over the whole test, so 1 here means that the last click added nothing.
    EXPECT_EQ(counter("Counters").clicks, 1);
    EXPECT_EQ(counter("LockedCounter").clicks, 0);
}

TEST_F(WindowUi, ElementsAreDrawnInTheirRectanglesWithTheirLooks) {
    gfx::Image img = app->capture();
    wtest::keepIfAsked(img, "interface");
    ASSERT_EQ(img.width, 640);
    // The gauge is filled over its left half only.
    Rect g = rectOf("Gauge");
    // kFill is about 25 red and 229 green out of 255, so the limits of 60 and 200 leave room for
    // small differences in drawing.
    const uint8_t* left = pixel(img, {g.x + g.width * 0.25f, g.y + g.height * 0.5f});
    const uint8_t* right = pixel(img, {g.x + g.width * 0.75f, g.y + g.height * 0.5f});
    EXPECT_GT(left[1], 200);
    EXPECT_LT(left[0], 60);
    EXPECT_FALSE(right[1] > 200 && right[0] < 60) << "the unfilled half shows what lies below";

    // The label is glyphs, not a filled box: some white pixels, most of its rectangle not.
    Rect l = rectOf("Label");
    // Samples the rectangle in steps of one pixel. The total is counted in the inner loop's step,
    // so it includes the samples that are not white.
    int white = 0, total = 0;
    for (float y = l.y; y < l.yMax(); y += 1)
        for (float x = l.x; x < l.xMax(); x += 1, ++total) {
            const uint8_t* p = pixel(img, {x, y});
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
        }
    EXPECT_TRUE(app->fontLoaded());
    // For a rectangle of 400 by 60 samples, 24000 in all, this asks for more than 240 white ones
    // and fewer than 12000.
    EXPECT_GT(white, total / 100);
    EXPECT_LT(white, total / 2);

    // The locked button is dimmed against the one that can be pressed.
    const uint8_t* go = pixel(img, rectOf("Go").center());
    const uint8_t* locked = pixel(img, rectOf("Locked").center());
    // The margin of 60 is over the sum of three channels, about 20 for each.
    EXPECT_GT(go[0] + go[1] + go[2], locked[0] + locked[1] + locked[2] + 60);

    // Held down, the button shows its pressed look.
    Vec2 c = rectOf("Go").center();
    app->sendMouseMotion(c);
    app->sendMouseButton(c, true);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(app->stepOneFrame());
    // A second image, because go still points into the first one and the two are compared below.
    gfx::Image held = app->capture();
    const uint8_t* pressed = pixel(held, c);
    EXPECT_LT(pressed[0] + 20, go[0]);
    app->sendMouseButton(c, false);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(app->stepOneFrame());
}

TEST_F(WindowUi, ShiftHoldsTheBoostButtonAndPTapsPause) {
    app->sendKey("Left Shift", true);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    // Exactly one down after three frames with the key held: holding must not repeat the event
    // each frame.
    EXPECT_EQ(counter("NosCounter").downs, 1);
    EXPECT_EQ(counter("NosCounter").ups, 0);
    app->sendKey("Left Shift", false);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(app->stepOneFrame());
    EXPECT_EQ(counter("NosCounter").ups, 1);

    // Both events are sent before any frame is stepped, and the quick tap must still count once.
    app->sendKey("P", true);
    app->sendKey("P", false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    EXPECT_EQ(counter("PauseCounter").clicks, 1);
}

TEST_F(WindowUi, AFullScreenAdCoversTheGameAndAClickSkipsARewardedOne) {
    auto& ads = engine.service<ads::AdSimulation>();
    std::optional<ads::ShowResult> result;
    // The callback writes to the local result, so that variable has to outlive the ad. Any return
    // value but Failed is accepted here, as the outcome is read from the callback.
    ASSERT_NE(ads.present(ads::Network::Primary, ads::Format::Rewarded, "reward-unit",
                          [&](ads::ShowResult r) { result = r; }),
              ads::ShowResult::Failed);
    ASSERT_TRUE(app->stepOneFrame());
    gfx::Image covered = app->capture();
    wtest::keepIfAsked(covered, "ad");
    EXPECT_LT(wtest::shareLike(covered, wtest::bluish), 0.01) << "the sky is covered";
    // The game below takes no clicks while covered; the click goes to the ad.
    click(rectOf("Go").center());
    EXPECT_EQ(counter("Counters").clicks, 0);
    // The ad is gone after the click, and the frames that follow give the callback time to deliver
    // its result.
    EXPECT_FALSE(ads.showing().has_value());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, ads::ShowResult::Skipped);
    EXPECT_GT(wtest::shareLike(app->capture(), wtest::bluish), 0.1) << "the game shows again";
}

TEST_F(WindowUi, AFullScreenAdShowsItsHouseAdvertisementInTurn) {
    auto& ads = engine.service<ads::AdSimulation>();
    // Two house ads whose pictures are plain red and plain blue.
    auto plain = [](std::uint8_t r, std::uint8_t b) {
        // Four bytes for each of 32 x 18 pixels, written below as red, green, blue and full alpha.
        std::vector<std::uint8_t> px(32 * 18 * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = r, px[i + 1] = 10, px[i + 2] = b, px[i + 3] = 255;
        return std::make_shared<const Texture>(32, 18, std::move(px), "plain");
    };
    // The order matters: the loop below expects the red one first and the blue one second.
    ads.setCreatives({{"Stunt levels", "Roads in the sky", plain(230, 20)},
                      {"Drift tracks", "Slide round the bends", plain(20, 230)}});
    for (bool red : {true, false}) {
        ASSERT_NE(ads.present(ads::Network::Primary, ads::Format::Interstitial, "unit-id", {}),
                  ads::ShowResult::Failed);
        ASSERT_EQ(ads.showing()->creative.headline, red ? "Stunt levels" : "Drift tracks");
        ASSERT_TRUE(app->stepOneFrame());
        gfx::Image img = app->capture();
        wtest::keepIfAsked(img, red ? "ad_house_stunt" : "ad_house_drift");
        // The picture fills a good part of the screen; the game's blue sky is covered.
        const double reds = wtest::shareLike(img, wtest::reddish);
        const double blues = wtest::shareLike(img, wtest::bluish);
        EXPECT_GT(red ? reds : blues, 0.2);
        EXPECT_LT(red ? blues : reds, 0.01);
        // Runs past the ad's full length so that it ends without a click. It must be over before
        // the next pass presents another.
        engine.runSeconds(ads.adSeconds() + 0.1);
        ASSERT_FALSE(ads.showing().has_value());
    }
}
