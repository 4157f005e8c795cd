#include "app/FrontEnd.h"

#include <ostream>

#include "app/DemoTour.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#ifdef SD_WITH_WINDOW
#include "platform/window/WindowFrontEnd.h"
#endif

namespace app {

int runHeadless(Session& s) {
    if (s.script) {
        if (s.options.scene) s.engine.loadScene(*s.options.scene);
        RunSummary summary = runScript(s.engine, *s.script, s.log, s.out);
        return summary.ok() ? 0 : 1;
    }
    return runDemoTour(s.engine, s.out, s.options.scene);
}

#ifdef SD_WITH_WINDOW
namespace {
int runInWindow(Session& s) {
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
    if (s.options.screenshot) return 1;  // runWindow said why
    s.out << "note: no window could be opened; running the headless demo tour\n";
    return runHeadless(s);
}
}  // namespace

FrontEndFn windowFrontEnd() { return runInWindow; }
#else
// This build has no window front end.
FrontEndFn windowFrontEnd() { return nullptr; }
#endif

FrontEndChoice chooseFrontEnd(const Options& options, bool haveDisplay, bool haveWindow) {
    if (options.headless || options.script || options.replay || !haveDisplay) return FrontEndChoice::Headless;
    return haveWindow ? FrontEndChoice::Window : FrontEndChoice::WindowMissing;
}

}  // namespace app
