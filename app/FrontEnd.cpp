/*
 * Decides whether the game runs in a window or in the terminal and carries out that run, returning
 * the process's exit status. Terminal runs execute a script or the demo tour; window runs show the
 * live game or a recorded replay. When no window can be opened, a replay is played out headless
 * and a normal start falls back to the tour, while a screenshot request ends with status 1.
 */
#include "app/FrontEnd.h"

#include <ostream>

#include "app/DemoTour.h"
#include "app/Replays.h"
#include "app/ScenarioRunner.h"
#include "platform/replay/Recorder.h"
#include "platform/core/Engine.h"
#ifdef SD_WITH_WINDOW
#include "platform/window/WindowFrontEnd.h"
#endif

namespace app {

int runHeadless(Session& s) {
    if (s.script) {
        // A script run without --scene gets no scene loaded here, unlike the tour and the window,
        // which start from scene 0.
        if (s.options.scene) s.engine.loadScene(*s.options.scene);
        RunSummary summary = runScript(s.engine, *s.script, s.log, s.out);
        return summary.ok() ? 0 : 1;
    }
    return runDemoTour(s.engine, s.out, s.options.scene);
}

#ifdef SD_WITH_WINDOW
namespace {
// `--replay FILE` with a display: the recorded run shown in the window, frame by frame as it
// was recorded, then the same check of its end as headless.
int playInWindow(Session& s) {
    PlaybackEnd end = beginPlayback(s.engine, s.options.replay->string());
    if (!end.error.empty()) {
        s.out << end.error << "\n";  // as the headless playback reports it
        return 1;
    }
    auto& player = s.engine.service<sd::replay::Player>();
    // Taken before playback so that only its own frames are counted: going from 2 to 602 hands
    // endPlayback 600.
    const long before = s.engine.time().frameCount;
    bool reached = false;
    sd::WindowOptions w;
    w.fps = end.recorded.fps;
    w.nextFrame = [&]() -> std::optional<float> {
        std::optional<float> next = player.nextFrame();
        // Becomes true once the player has no frame left. Closing the window earlier leaves it
        // false, which finish() reads as a stopped replay: status 0 and no comparison of the end.
        reached = !next;
        return next;
    };
    // What follows the playback; in the browser, runWindow hands it to the page's loop.
    auto finish = [&]() -> int {
        endPlayback(s.engine, end, reached, s.engine.time().frameCount - before);
        if (!reached) {
            s.out << "replay stopped after " << end.frames << " of " << end.recorded.frames
                  << " frames: the window was closed\n";
            return 0;
        }
        if (auto found = playbackMismatch(end)) {
            s.out << "replay of " << end.recorded.scene << " ended elsewhere: expected "
                  << describeEnd(end.recorded.endScene, end.recorded.endHasCar,
                                 end.recorded.endPosition)
                  << ", found " << *found << "\n";
            return 1;
        }
        s.out << "replayed " << end.frames << " frames of " << end.recorded.scene
              << ": it ended where the recording did\n";
        return 0;
    };
    w.finished = [&](int) {
        s.out << std::flush;
        finish();
        s.out << std::flush;
    };
    if (sd::runWindow(s.engine, w) == sd::kNoWindow) {
        s.out << "note: no window could be opened; playing the replay headless\n";
        while (std::optional<float> next = player.nextFrame()) s.engine.frame(*next);
        // Set by hand because this loop bypasses w.nextFrame; it ends only when the player runs
        // out of frames.
        reached = true;
    }
    return finish();
}

int runInWindow(Session& s) {
    if (s.options.replay) return playInWindow(s);
    sd::WindowOptions w;
    w.fps = s.options.fps;
    if (s.options.screenshot) {
        w.screenshot = *s.options.screenshot;
        w.frames = s.options.frames.value_or(1);
    }
    if (s.options.scene)
        s.engine.loadScene(*s.options.scene);
    else
        s.engine.loadScene(0);
    int status = sd::runWindow(s.engine, w);
    if (status != sd::kNoWindow) return status;
    // The headless tour saves no image, so falling back to it would not give the user the
    // requested file.
    if (s.options.screenshot) return 1;  // runWindow said why
    s.out << "note: no window could be opened; running the headless demo tour\n";
    // The tour loads its start scene again, so the scene loaded above does not carry over.
    return runHeadless(s);
}
}  // namespace

FrontEndFn windowFrontEnd() { return runInWindow; }
#else
// This build has no window front end.
FrontEndFn windowFrontEnd() { return nullptr; }
#endif

FrontEndChoice chooseFrontEnd(const Options& options, bool haveDisplay, bool haveWindow) {
    // Headless conditions win over everything else: a script run stays in the terminal even with a
    // display and a window build. WindowMissing therefore means a window was wanted and a display
    // exists, but the build has none.
    if (options.headless || options.script || !haveDisplay) return FrontEndChoice::Headless;
    return haveWindow ? FrontEndChoice::Window : FrontEndChoice::WindowMissing;
}

}  // namespace app
