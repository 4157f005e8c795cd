// Runs played in the window replay exactly: the window's own shortcuts (P taps pause, Shift
// holds the boost) are kept in the file, clicks land on the same buttons headless as on the
// window's smaller screen, and a playback in the window takes no input from the viewer.
#include "MenuClicks.h"
#include "TestScene.h"
#include "app/Replays.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/Recorder.h"
#include "platform/window/WindowApp.h"
#include "play/RunArchive.h"

using namespace sd;

namespace {

void freshGame(Engine& engine) {
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
}

void frames(WindowApp& app, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app.stepOneFrame());
}

}  // namespace

TEST(ReplayWindow, AKeyboardAndMouseRunPlaysBackHeadlessAndUndisturbedByTheViewer) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    wtest::TempFolder runs("sd-replay-window");
    // Stunt level 1 driven with the keyboard, kept by play's own recording.
    {
        Engine engine;
        freshGame(engine);
        engine.service<RunArchive>().configure(runs.path, app::replayBuild());
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", 0);
        engine.loadScene("TK_Gameplay");
        WindowApp window(engine, wtest::hiddenWindow());
        frames(window, 340);  // the intro
        window.sendKey("Up", true);
        frames(window, 40);
        window.sendKey("Left Shift", true);  // the boost, held
        frames(window, 45);
        window.sendKey("Left Shift", false);
        window.sendKey("P", true);  // pause
        window.sendKey("P", false);
        frames(window, 3);
        EXPECT_EQ(engine.time().timeScale, 0.0f) << "P paused the game";
        frames(window, 30);
        ASSERT_TRUE(wtest::clickObject(engine, window, "Canvas/PauseMenu/Card/Resume"));
        EXPECT_EQ(engine.time().timeScale, 1.0f) << "the click on Resume went on";
        window.sendKey("Right", true);
        frames(window, 30);
        window.sendKey("Right", false);
        frames(window, 40);
        window.sendKey("Up", false);
        frames(window, 10);
        engine.service<RunArchive>().close();
    }
    const std::string file = (runs.path / RunArchive::stuntFile(0, false)).string();

    // Headless, the run ends where it did, with the same saved game.
    {
        Engine engine;
        freshGame(engine);
        app::PlaybackEnd end = app::playReplay(engine, file);
        ASSERT_EQ(end.error, "");
        EXPECT_EQ(app::playbackMismatch(end), std::nullopt);
    }

    // In the window, with the viewer pressing keys and clicking all the while.
    Engine engine;
    freshGame(engine);
    app::PlaybackEnd end = app::beginPlayback(engine, file);
    ASSERT_EQ(end.error, "");
    auto& player = engine.service<replay::Player>();
    WindowOptions o = wtest::hiddenWindow();
    o.nextFrame = [&] { return player.nextFrame(); };
    WindowApp window(engine, o);
    const long before = engine.time().frameCount;
    for (long i = 0; i < 5000; ++i) {
        if (i % 40 == 0) {
            window.sendKey("P", true);
            window.sendKey("P", false);
            window.sendKey(i % 80 == 0 ? "Down" : "Left", true);
            window.sendMouseButton({20, 20}, true);
            window.sendMouseButton({20, 20}, false);
        }
        if (!window.stepOneFrame()) break;
    }
    app::endPlayback(engine, end, player.done(), engine.time().frameCount - before);
    EXPECT_TRUE(end.reachedEnd);
    EXPECT_EQ(app::playbackMismatch(end), std::nullopt);
}
