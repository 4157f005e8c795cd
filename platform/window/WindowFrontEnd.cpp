/*
 * Runs the engine in a window and turns the outcome into an exit status. Once the display check
 * and the window's construction succeed, control takes one of three paths: single-frame steps
 * saved as a PNG, a browser animation-frame callback, or a plain desktop loop. The screenshot path
 * comes first, so it ignores maxFrames.
 */
#include "platform/window/WindowFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser/BrowserLoop.h"
#include "platform/browser/BrowserStorage.h"
#endif
#include "platform/window/WindowApp.h"

namespace sd {

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x && *x) || (wl && *wl);
}

int runWindow(Engine& engine, const WindowOptions& opts) {
    if (!displayAvailable()) {
        logError(
            "stuntdrive: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the window "
            "cannot open");
        return kNoWindow;
    }
    WindowOptions o = opts;
    if (o.screenshot) o.sound = false;  // a picture needs no sound device
    std::unique_ptr<WindowApp> app;
    try {
        app = std::make_unique<WindowApp>(engine, o);
    } catch (const WindowUnavailable& e) {
        logError(cat("stuntdrive: ", e.what()));
        return kNoWindow;
    }
    if (opts.screenshot) {
        // Zero or a negative count still steps once, so there is a drawn frame to capture.
        long frames = std::max(1L, opts.frames);
        for (long i = 0; i < frames; ++i)
            if (!app->stepOneFrame()) break;
        if (auto err = gfx::writePng(*opts.screenshot, app->capture())) {
            logError(cat("stuntdrive: the screenshot was not saved: ", *err));
            return kWindowFailed;
        }
        logInfo(cat("screenshot written to ", opts.screenshot->string()));
        return kWindowDone;
    }
#ifdef __EMSCRIPTEN__
    // One turn of the loop per animation frame; the saved game is copied to the page's
    // storage after the turns that changed it. This call does not return.
    auto held = std::make_shared<std::unique_ptr<WindowApp>>(std::move(app));
    auto sync = std::make_shared<browser::SavedGameSync>();
    browser::runOnAnimationFrame(
        [held, sync, &engine, maxFrames = opts.maxFrames, drawn = 0L]() mutable {
            bool go = (*held)->step();
            sync->afterFrame(engine);
            if (go && maxFrames > 0 && ++drawn >= maxFrames) go = false;
            return go;
        },
        [held, sync, &engine, finished = opts.finished] {
            // Both callbacks share the holder, so emptying it here destroys the window even while
            // the other still has its copy. The last save check comes after that.
            held->reset();
            sync->afterFrame(engine);
            browser::requestSync();
            if (finished) finished(kWindowDone);
        });
    return kWindowDone;
#endif
    long drawn = 0;
    while (app->step()) {
        // Counted after the step has drawn: with maxFrames 3 the third step is the last. At 0 the
        // count is never touched.
        if (opts.maxFrames > 0 && ++drawn >= opts.maxFrames) break;
    }
    return kWindowDone;
}

}  // namespace sd
