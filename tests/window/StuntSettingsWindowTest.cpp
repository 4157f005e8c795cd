// Stunt levels in their settings as the player sees them: the car put on the route a little
// before the level's signature piece and driven onto it by the autopilot, the frame taken from
// the chase camera. The sky shows the setting: blue by day, dark at night. Needs a display.
#include <cmath>
#include <limits>
#include <string>

#include "StuntLevelOne.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

struct LevelShot {
    int level;          // 1-based
    const char* piece;  // the first object of this name on the level's road is the piece
    const char* name;   // of the picture kept
    bool night;
};

// The mean brightness of the top tenth of the frame: the sky above the road.
double skyBrightness(const gfx::Image& img) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height / 10; ++y)
        for (int x = 0; x < img.width; x += 4) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) *
                4;
            sum += (img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2]) / 3.0;
            ++n;
        }
    return sum / std::max(n, 1);
}

}  // namespace

TEST(StuntSettingsWindow, LevelsShowTheirSettingAndSignaturePieceFromTheChaseCamera) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    const LevelShot shots[] = {
        {2, "Ring", "stunt_sky_islands_ring", false},
        {10, "Pipe", "stunt_canyon_half_pipe", false},
        {21, "Ring", "stunt_night_rooftops_ring", true},
        {27, "Ring", "stunt_volcano_ring", false},
    };
    for (const LevelShot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Engine engine;
        WindowOptions o = wtest::stuntLevelOne(engine, shot.level);
        o.width = 960;
        o.height = 540;
        WindowApp app(engine, o);
        CarController* car = wtest::pastTheIntro(app);
        ASSERT_NE(car, nullptr);
        GameObject* level = engine.find("Level " + std::to_string(shot.level) + "(Clone)");
        ASSERT_NE(level, nullptr);
        GameObject* piece = level->findChild("Track")->findChild(shot.piece);
        ASSERT_NE(piece, nullptr) << "the level has its piece";
        // The route point some 90 m before the piece, and the route from there on.
        std::vector<Vec3> points;
        std::vector<float> speeds;
        for (auto& wp : level->findChild("Route")->children()) {
            points.push_back(wp->transform().position());
            speeds.push_back(std::stof(wp->name.substr(wp->name.find(" v") + 2)));
        }
        const Vec3 at = piece->transform().position();
        size_t from = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const float d = std::fabs(distance(points[i], at) - 90);
            if (d < best && dot(points[i + 1] - points[i], at - points[i]) > 0) best = d, from = i;
        }
        const Vec3 dir = (points[from + 1] - points[from]).normalized();
        const float kmh = speeds[from + 1];
        car->placeAt(points[from], Quat::lookRotation(Vec3{dir.x, 0, dir.z}));
        car->rigidbody()->setVelocity(Vec3{dir.x, 0, dir.z} * (kmh / 3.6f));
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        pilot.follow(std::vector<Vec3>(points.begin() + static_cast<long>(from) + 1, points.end()),
                     false);
        pilot.targetSpeed = kmh;
        bool near = false;
        for (int f = 0; f < 600 && !near; ++f) {
            ASSERT_TRUE(app.stepOneFrame());
            near = distance(car->transform().position(), at) <
                   (shot.piece == std::string("Ring") ? 14.0f : 30.0f);
        }
        ASSERT_TRUE(near) << "the car reached the piece";
        gfx::Image img = app.capture();
        wtest::keepIfAsked(img, shot.name);
        EXPECT_GT(wtest::shareLike(img, wtest::reddish), 0.003) << "the car";
        if (shot.night)
            EXPECT_LT(skyBrightness(img), 70) << "a night sky";
        else
            EXPECT_GT(skyBrightness(img), 90) << "a daylight sky";
    }
}
