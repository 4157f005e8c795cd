// What the window draws, read back from the frame: the scene's sky, road and car colours,
// the effects and the quality levels; renderers that stand still drawn merged, in a few calls,
// still following every change; small props far away left out at the low levels. Needs a display
// (CI runs these under xvfb-run).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestScene.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/PostProcessVolume.h"
#include "platform/look/QualitySettings.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

// Draws the driving scene in a hidden window and judges it by the captured pixels and the app's
// own stats. A test changes the scene, a light, a material or the quality level, steps at least
// one frame so the change is drawn, and only then captures. Several tests compare two captures, so
// nothing but the tested setting may differ between them. Each test gets a fresh engine and window
// from SetUp.
class WindowRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here also skips the test body, which would otherwise use an app that was never
        // made.
        if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        engine.registerScene("Drive", wtest::buildDrivingScene);
        engine.loadScene("Drive");
        WindowOptions o;
        // The tests work out pixel offsets and thresholds from this 320 by 180 size, so a change
        // here must be carried into them.
        o.width = 320;
        o.height = 180;
        o.hidden = true;
        o.sound = false;
        app = std::make_unique<WindowApp>(engine, o);
    }
    // Declared before the app, which is built on a reference to it: members are destroyed in
    // reverse order, so the window goes first.
    Engine engine;
    std::unique_ptr<WindowApp> app;
};

constexpr Color kGreen{0.1f, 0.9f, 0.1f};
bool greenish(int r, int g, int b) { return g > 90 && g > r + 40 && g > b + 40; }

// Whether any pixel within R of where P shows is of the colour.
bool showsNear(const gfx::Image& img, Vec3 p, bool (*match)(int, int, int), int r = 2) {
    auto at = wtest::onScreen(img, p);
    if (!at) return false;
    for (int y = at->second - r; y <= at->second + r; ++y)
        for (int x = at->first - r; x <= at->first + r; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const uint8_t* px =
                &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                             static_cast<size_t>(x)) *
                            4];
            if (match(px[0], px[1], px[2])) return true;
        }
    return false;
}

void box(Engine& engine, const std::string& name, Vec3 pos, Vec3 size, Color c) {
    GameObject& g = engine.activeScene()->create(name);
    g.transform().setPosition(pos);
    auto& r = g.addComponent<Renderer>();
    r.size = size;
    r.setSharedMaterial(std::make_shared<Material>(name, c));
}

}  // namespace

TEST_F(WindowRender, ScreenshotShowsSkyRoadAndCar) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    gfx::Image img = app->capture();
    wtest::keepIfAsked(img, "driving");
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 180);
    auto file = std::filesystem::temp_directory_path() /
                ("stuntdrive-window-test-" + std::to_string(::getpid()) + ".png");
    ASSERT_FALSE(gfx::writePng(file, img).has_value());
    auto back = gfx::readPng(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, img.pixels) << "the PNG holds exactly the drawn frame";
    std::filesystem::remove(file);

    double sky = wtest::shareLike(img, wtest::bluish);
    double road = wtest::shareLike(img, wtest::greyish);
    double car = wtest::shareLike(img, wtest::reddish);
    EXPECT_GT(sky, 0.15) << "sky";
    EXPECT_GT(road, 0.10) << "road";
    EXPECT_GT(car, 0.01) << "car";
    // The sky is above the road: the top row is sky, the bottom row road.
    const uint8_t* top = &img.pixels[(160 + 0 * 320) * 4];
    const uint8_t* bottom = &img.pixels[(160 + 179 * 320) * 4];
    EXPECT_TRUE(wtest::bluish(top[0], top[1], top[2]));
    EXPECT_TRUE(wtest::greyish(bottom[0], bottom[1], bottom[2]));
}

TEST_F(WindowRender, EveryQualityLevelDrawsTheSceneAndShadowsAndEffectsFollowTheLevel) {
    engine.find("Sun")->getComponent<Light>()->shadows = true;
    engine.activeScene()
        ->create("Volume")
        .addComponent<PostProcessVolume>()
        .profile.addChromaticAberration()
        .intensity = 1;
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(QualitySettings::levelName(level));
        engine.service<QualitySettings>().setQualityLevel(level);
        ASSERT_TRUE(app->stepOneFrame());
        gfx::Image img = app->capture();
        wtest::keepIfAsked(img, ("quality" + std::to_string(level)).c_str());
        ASSERT_EQ(img.width, 320) << "the picture keeps the window's size at any resolution scale";
        EXPECT_GT(wtest::shareLike(img, wtest::bluish), 0.15);
        EXPECT_GT(wtest::shareLike(img, wtest::greyish), 0.05);
        EXPECT_GT(wtest::shareLike(img, wtest::reddish), 0.01);
        const QualityLevel& q = QualitySettings::table()[static_cast<size_t>(level)];
        EXPECT_EQ(app->stats().shadows, q.shadows);
        EXPECT_FLOAT_EQ(app->stats().chromaticAberration, q.effects ? 1.0f : 0.0f);
    }
}

TEST_F(WindowRender, ChromaticAberrationSplitsColoursAtEdges) {
    ASSERT_TRUE(app->stepOneFrame());
    // The baseline must be taken before the volume exists.
    gfx::Image plain = app->capture();
    auto& vol = engine.activeScene()->create("Volume").addComponent<PostProcessVolume>();
    vol.profile.addChromaticAberration().intensity = 1;
    ASSERT_TRUE(app->stepOneFrame());
    EXPECT_FLOAT_EQ(app->stats().chromaticAberration, 1);
    gfx::Image split = app->capture();
    wtest::keepIfAsked(split, "aberration");
    size_t changed = 0;
    // Compares red and blue, at offsets 0 and 2. A jump above 40 of 255 in either counts the pixel
    // once, which leaves faint differences out.
    for (size_t i = 0; i < plain.pixels.size(); i += 4)
        if (std::abs(plain.pixels[i] - split.pixels[i]) > 40 ||
            std::abs(plain.pixels[i + 2] - split.pixels[i + 2]) > 40)
            ++changed;
    EXPECT_GT(changed, 50u);
    // Green is never shifted: the effect moves red and blue apart around it.
    size_t greenChanged = 0;
    // An exact match is asked for, so this also relies on the scene standing still between the two
    // captures: anything moving would change green too.
    for (size_t i = 0; i < plain.pixels.size(); i += 4)
        if (plain.pixels[i + 1] != split.pixels[i + 1]) ++greenChanged;
    EXPECT_EQ(greenChanged, 0u);
}

TEST_F(WindowRender, ParticleBurstShowsWhilePlayingAndEnds) {
    auto& fx = engine.activeScene()->create("Burst");
    fx.transform().setPosition({0, 3, 8});
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.startColor = Color(0.1f, 1.0f, 0.1f);
    ps.startSpeed = 2;
    ps.startSize = 1.0f;
    // The 90 frames below outlast this half second as long as a frame advances the game by more
    // than 1/180 s.
    ps.startLifetime = 0.5f;
    ps.burstCount = 40;
    // Green must lead both other channels by more than 80, so grey, where all three are close,
    // never counts.
    auto greenish = [](int r, int g, int b) { return g > 150 && g > r + 80 && g > b + 80; };
    ASSERT_TRUE(app->stepOneFrame());
    EXPECT_GT(app->stats().particles, 0);
    EXPECT_GT(wtest::shareLike(app->capture(), greenish), 0.001);
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(app->stepOneFrame());
    EXPECT_EQ(app->stats().particles, 0);
    EXPECT_EQ(wtest::shareLike(app->capture(), greenish), 0.0);
}

TEST_F(WindowRender, TheSunCastsTheCarsShadowWhenTheLevelAllowsIt) {
    // Light from the left: the car's shadow falls on the road to its right.
    GameObject* sun = engine.find("Sun");
    sun->transform().setEulerAngles({40, 90, 0});
    sun->getComponent<Light>()->shadows = true;
    auto brightness = [](const gfx::Image& img) {
        double sum = 0;
        // Adds up the three colours and leaves out alpha, the fourth byte.
        for (size_t i = 0; i < img.pixels.size(); i += 4)
            sum += img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2];
        return sum;
    };
    engine.service<QualitySettings>().setQualityLevel(3);
    ASSERT_TRUE(app->stepOneFrame());
    gfx::Image shadowed = app->capture();
    wtest::keepIfAsked(shadowed, "shadow");
    // Without this, a level that forbids shadows would make the comparison below meaningless.
    ASSERT_TRUE(app->stats().shadows);
    // Switched off at the light rather than by lowering the level, so the other quality settings
    // are the same in both captures.
    sun->getComponent<Light>()->shadows = false;
    ASSERT_TRUE(app->stepOneFrame());
    EXPECT_FALSE(app->stats().shadows);
    // The margin asked for is 200 * 3 * 20 = 12,000: 200 pixels, each 20 levels darker in all
    // three colours.
    gfx::Image lit = app->capture();
    // A shadow of a few hundred pixels, each darker by tens of levels.
    EXPECT_LT(brightness(shadowed), brightness(lit) - 200 * 3 * 20);
}

TEST_F(WindowRender, WaterRipplesMirrorTheSkyAndMove) {
    // The road of the scene made water: the same colour, but rippled, mirroring the sky where
    // it is seen flat, and moving from frame to frame.
    auto* road = engine.find("Road")->getComponent<Renderer>();
    // The road left of the car, near the bottom of the frame.
    auto rows = [](const gfx::Image& img, int from) {
        // From row 140 this collects 40 rows of 90 pixels, 3,600 values, in the same order for
        // each capture, so two lists can be compared entry by entry.
        std::vector<int> v;
        for (int y = from; y < img.height; ++y)
            for (int x = 30; x < 120; ++x) {
                const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
                // The bytes are promoted to int, so the difference may be negative; pure grey
                // gives 0.
                v.push_back(p[2] - p[0]);  // how much bluer than red
            }
        return v;
    };
    // Returns the mean and the standard deviation: {2, 6} gives 4 and 2. The list must not be
    // empty, as both divide by its size.
    auto spread = [](const std::vector<int>& v) {
        double mean = 0, sq = 0;
        for (int x : v) mean += x;
        mean /= static_cast<double>(v.size());
        for (int x : v) sq += (x - mean) * (x - mean);
        return std::pair{mean, std::sqrt(sq / static_cast<double>(v.size()))};
    };
    ASSERT_TRUE(app->stepOneFrame());
    // The dry road's own tint and texture are the baseline, so the checks below measure only what
    // the water adds.
    auto [plainBlue, plainSpread] = spread(rows(app->capture(), 140));
    road->material()->setFloat("_Water", 1);
    ASSERT_TRUE(app->stepOneFrame());
    gfx::Image water = app->capture();
    wtest::keepIfAsked(water, "water");
    auto [waterBlue, waterSpread] = spread(rows(water, 140));
    EXPECT_GT(waterBlue, plainBlue + 7) << "the sky mirrored in it";
    EXPECT_GT(waterSpread, plainSpread + 2.5) << "ripples";
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app->stepOneFrame());
    std::vector<int> later = rows(app->capture(), 140), now = rows(water, 140);
    size_t changed = 0;
    // Each comparison adds 0 or 1. More than 360 of the 3,600 values must differ by over 3.
    for (size_t i = 0; i < now.size(); ++i) changed += std::abs(now[i] - later[i]) > 3;
    EXPECT_GT(changed, now.size() / 10) << "the waves move";
}

TEST_F(WindowRender, ManyStillBoxesDrawInFewCallsAndFollowEveryChange) {
    engine.service<QualitySettings>().setQualityLevel(4);
    // Two rows of 60 boxes along the road: the right-hand row shares one material, each box
    // on the left has a material of its own in the same colour (as content makes them); all
    // draw alike, in one call.
    auto green = std::make_shared<Material>("Green", kGreen);
    std::vector<Renderer*> boxes;
    for (int i = 0; i < 120; ++i) {
        GameObject& g = engine.activeScene()->create("Box " + std::to_string(i));
        g.transform().setPosition(
            {i % 2 ? 7.5f : -7.5f, 0.6f, 14.0f + static_cast<float>(i / 2) * 3});
        auto& r = g.addComponent<Renderer>();
        r.size = {1.2f, 1.2f, 1.2f};
        r.setSharedMaterial(i % 2 ? green : std::make_shared<Material>("Green copy", kGreen));
        boxes.push_back(&r);
    }
    ASSERT_TRUE(app->stepOneFrame());
    ASSERT_TRUE(app->stepOneFrame());
    EXPECT_LT(app->drawCalls(), 30) << "122 renderers drawn in a few merged calls";
    gfx::Image img = app->capture();
    wtest::keepIfAsked(img, "still-batches");
    const Vec3 first = boxes[0]->transform().position(), second = boxes[1]->transform().position();
    EXPECT_TRUE(showsNear(img, first, greenish));
    EXPECT_TRUE(showsNear(img, second, greenish));
    EXPECT_TRUE(showsNear(img, boxes[20]->transform().position(), greenish));

    // Moved onto the road: drawn where it now is, and no longer where it was.
    const Vec3 moved{-2, 0.6f, 16};
    boxes[0]->transform().setPosition(moved);
    ASSERT_TRUE(app->stepOneFrame());
    img = app->capture();
    EXPECT_TRUE(showsNear(img, moved, greenish));
    EXPECT_FALSE(showsNear(img, first, greenish, 1));

    // The shared material turned blue: every box shows it at once.
    green->setColor("_Color", Color(0.1f, 0.2f, 0.95f));
    ASSERT_TRUE(app->stepOneFrame());
    img = app->capture();
    EXPECT_FALSE(showsNear(img, second, greenish));
    EXPECT_TRUE(showsNear(img, second, wtest::bluish));

    // Switched off: gone in the next frame.
    boxes[1]->setEnabled(false);
    ASSERT_TRUE(app->stepOneFrame());
    img = app->capture();
    EXPECT_FALSE(showsNear(img, second, wtest::bluish, 1));
}

TEST_F(WindowRender, SmallPropsFarAwayAreLeftOutAtLowQualityAndLargeObjectsAreNot) {
    const Vec3 prop{0, 1.1f, 120};
    const Vec3 block{-50, 10, 160};
    box(engine, "Prop", prop, {2.2f, 2.2f, 2.2f}, kGreen);
    box(engine, "Block", block, {20, 20, 20}, kGreen);
    struct Case {
        int level;
        bool prop;
    } cases[] = {{4, true}, {3, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QualitySettings::levelName(c.level));
        engine.service<QualitySettings>().setQualityLevel(c.level);
        ASSERT_TRUE(app->stepOneFrame());
        gfx::Image img = app->capture();
        EXPECT_EQ(showsNear(img, prop, greenish), c.prop);
        EXPECT_TRUE(showsNear(img, block, greenish));
    }
}

TEST_F(WindowRender, MovingBoxesAreDrawnTogetherWhereTheyAreInEachFrame) {
    engine.service<QualitySettings>().setQualityLevel(4);
    // Forty boxes that move every frame, each in a material of its own of the same colour.
    std::vector<Transform*> boxes;
    for (int i = 0; i < 40; ++i) {
        GameObject& g = engine.activeScene()->create("Mover " + std::to_string(i));
        auto& r = g.addComponent<Renderer>();
        r.size = {1.2f, 1.2f, 1.2f};
        r.setSharedMaterial(std::make_shared<Material>("Mover", kGreen));
        boxes.push_back(&g.transform());
    }
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setPosition({(i % 2 ? 6.0f : -6.0f) + static_cast<float>(frame), 0.6f,
                                   14.0f + static_cast<float>(i / 2) * 4});
        ASSERT_TRUE(app->stepOneFrame());
        EXPECT_LT(app->drawCalls(), 30) << "42 renderers drawn in a few calls";
        gfx::Image img = app->capture();
        for (size_t i : {0u, 1u, 10u})
            EXPECT_TRUE(showsNear(img, boxes[i]->position(), greenish)) << "box " << i;
        // Where the first box stood a frame before shows road now.
        if (frame > 0) {
            EXPECT_FALSE(showsNear(img, boxes[0]->position() - Vec3{1, 0, 0}, greenish, 0));
        }
    }
}
