// Driving with the mouse alone, without a window: the desktop controls get the pointer's moves
// and presses as the window would pass them. In each control scheme a steady pointer player
// (PointerPilot) and the human-model pilot with its hands on the mouse (MousePilotInput)
// finish stunt levels 1-3 without a fall.
#include <gtest/gtest.h>

#include <string>

#include "MousePilotInput.h"
#include "PointerPilot.h"
#include "content/Content.h"
#include "content/tk/StuntPilot.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/Controls.h"
#include "play/Custom.h"
#include "track/GameTriggers.h"

using namespace sd;
using car::MobileControl;
using wtest::kSchemes;
using wtest::SchemeCase;

namespace {


// The TK gameplay scene at stunt level INDEX with the mouse's desktop controls.
struct StuntLevel {
    Engine engine;
    Controls controls{engine};

    StuntLevel(int index, MobileControl mode) {
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", index);
        engine.service<CarSystem>().settings.mobileController = mode;
        engine.loadScene("TK_Gameplay");
    }
    wtest::Mouse mouse() {
        return {[this](Vec2 p) { controls.mouseMove(p); },
                [this](Vec2 p, bool down) { controls.mouseButton(0, down, p); }};
    }
    void frame() {
        controls.beforeFrame();
        engine.frame();
    }
    bool showing(const Ref<GameObject>& g) const { return g && g->activeInHierarchy(); }
};

}  // namespace

class MouseDrivesStuntLevel : public ::testing::TestWithParam<std::tuple<SchemeCase, int>> {};

TEST_P(MouseDrivesStuntLevel, ThePointerAloneFinishesIt) {
    const auto [scheme, index] = GetParam();
    StuntLevel level(index, scheme.mode);
    wtest::PointerPilot pilot(level.engine, level.mouse());
    for (int f = 0; f < 3 && !pilot.ready(); ++f) level.frame();
    ASSERT_TRUE(Custom::instance);
    ASSERT_TRUE(pilot.ready());
    bool completed = false, failed = false;
    const int frames = level.engine.fps() * 180;
    for (int f = 0; f < frames && !completed && !failed; ++f) {
        pilot.look();
        level.frame();
        completed = level.showing(Custom::instance->LevelCompleteDialogue);
        failed = level.showing(Custom::instance->LevelFailDG) ||
                 level.showing(Custom::instance->continuebutton);
    }
    const int respawns = GameTriggers::instance ? GameTriggers::instance->failtime : -1;
    EXPECT_TRUE(completed) << scheme.name << ", level " << index + 1
                           << (failed ? ": failed" : ": timed out") << " before route point "
                           << pilot.next() << " after " << respawns << " respawns";
    EXPECT_EQ(respawns, 0) << scheme.name << ", level " << index + 1;
    EXPECT_TRUE(level.controls.mouseDrives());
}

INSTANTIATE_TEST_SUITE_P(EachScheme, MouseDrivesStuntLevel,
                         ::testing::Combine(::testing::ValuesIn(kSchemes), ::testing::Range(0, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Level" +
                                    std::to_string(std::get<1>(info.param) + 1);
                         });

// The human-model pilot (a person's eyes, 200 ms late, at most ten changes a second) with its
// hands on the mouse instead of the keys.
class HumanWithTheMouse : public ::testing::TestWithParam<std::tuple<SchemeCase, int>> {};

TEST_P(HumanWithTheMouse, FinishesTheLevel) {
    const auto [scheme, index] = GetParam();
    StuntLevel level(index, scheme.mode);
    wtest::MousePilotInput hands(level.engine, level.mouse());
    content::StuntRunOptions o;
    o.human = true;
    o.input = &hands;
    o.eachFrame = [&] { level.controls.beforeFrame(); };
    const content::StuntRunResult r = content::driveStuntLevel(level.engine, o);
    EXPECT_TRUE(r.completed) << scheme.name << ", level " << index + 1
                             << (r.failed ? ": failed" : ": timed out") << " after " << r.seconds
                             << " s with " << r.respawns << " respawns; stopped before route point "
                             << r.stoppedAt;
    EXPECT_EQ(r.respawns, 0) << scheme.name << ", level " << index + 1
                             << ": first fell before route point " << r.firstFall;
    EXPECT_TRUE(level.controls.mouseDrives());
}

INSTANTIATE_TEST_SUITE_P(EachScheme, HumanWithTheMouse,
                         ::testing::Combine(::testing::ValuesIn(kSchemes), ::testing::Range(0, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Level" +
                                    std::to_string(std::get<1>(info.param) + 1);
                         });
