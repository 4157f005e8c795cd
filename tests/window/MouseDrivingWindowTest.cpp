// Stunt level 1 driven to the finish in the window with the mouse alone, once in each control
// scheme: real pointer moves and presses of the window, no key touched. Needs a display.
#include <gtest/gtest.h>

#include <string>

#include "PointerPilot.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/look/QualitySettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"
#include "play/Custom.h"
#include "track/GameTriggers.h"

using namespace sd;
using car::MobileControl;
using wtest::kSchemes;
using wtest::SchemeCase;

namespace {


// Runs the whole game loop in a small hidden window, with a pilot in the player's place. In each
// pass the pilot looks at the car and sends pointer events to the window, one frame is stepped,
// and the level's dialogues are read to see whether the run is over. A run passes when the finish
// shows, nothing respawned and the HUD named the scheme.
bool showing(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

}  // namespace

class MouseDrivesInTheWindow : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(MouseDrivesInTheWindow, StuntLevelOneToTheFinish) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    const SchemeCase& scheme = GetParam();
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    // Counted from zero, so 0 is level 1.
    engine.prefs().setInt("stuntLevels", 0);
    engine.service<CarSystem>().settings.mobileController = scheme.mode;
    engine.loadScene("TK_Gameplay");
    WindowOptions o;
    o.width = 480;
    o.height = 270;
    o.hidden = true;
    o.sound = false;
    WindowApp app(engine, o);
    engine.service<QualitySettings>().setQualityLevel(
        0);  // the lightest drawing: this is about input

    // Both lambdas hold app by reference, so the pilot must not outlive it.
    wtest::PointerPilot pilot(engine, {[&](Vec2 p) { app.sendMouseMotion(p); },
                                       [&](Vec2 p, bool down) { app.sendMouseButton(p, down); }});
    // The route can be read only once the level is built; without one look() does nothing and the
    // car would sit until the time ran out.
    for (int f = 0; f < 5 && !pilot.ready(); ++f) ASSERT_TRUE(app.stepOneFrame());
    ASSERT_TRUE(pilot.ready());
    ASSERT_TRUE(Custom::instance);

    bool completed = false, failed = false;
    std::string named;  // what the HUD calls the scheme once the controls show
    // The limit is counted in frames: at 60 fps, 5400 of them.
    for (int f = 0; f < engine.fps() * 90 && !completed && !failed; ++f) {
        pilot.look();
        ASSERT_TRUE(app.stepOneFrame());
        // Keeps the first text that isn't empty.
        if (GameObject* label = engine.find(std::string(wtest::PointerPilot::kControls) + "Scheme");
            label && named.empty())
            named = label->getComponent<Text>()->text;
        completed = showing(Custom::instance->LevelCompleteDialogue);
        failed =
            showing(Custom::instance->LevelFailDG) || showing(Custom::instance->continuebutton);
    }
    // The loop can end with the button still down.
    pilot.letGo();
    // Without GameTriggers the count is -1, which fails the check for 0 below instead of passing
    // as a run without falls.
    const int respawns = GameTriggers::instance ? GameTriggers::instance->failtime : -1;
    EXPECT_TRUE(completed) << scheme.name << (failed ? ": failed" : ": timed out")
                           << " before route point " << pilot.next() << " after " << respawns
                           << " respawns";
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(named, std::string("Controls: ") + scheme.name)
        << "the HUD names the scheme as the settings do";
}

// The scheme's name ends the test's name, as in StuntLevelOneToTheFinish/Wheel, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(EachScheme, MouseDrivesInTheWindow, ::testing::ValuesIn(kSchemes),
                         [](const auto& info) { return std::string(info.param.name); });
