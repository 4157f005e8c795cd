#include "platform/browser/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/base/Log.h"

// Emscripten's stack pointer (compiler-rt's stack_ops).
extern "C" std::uintptr_t stackSave(void);

// The stack pointer below the frames the loop keeps using: web/pre.js moves the stack there
// once main() has handed the thread to the browser (see Loop::keptStack).
EM_JS(void, sd_keep_stack_below, (std::uintptr_t sp), { Module.sdKeptStack = sp; });

namespace sd::browser {

namespace {

struct Loop {
    std::function<bool()> step;
    std::function<void()> done;
};

// The running loop (one per page).
std::unique_ptr<Loop>& running() {
    static std::unique_ptr<Loop> loop;
    return loop;
}

// One turn; when STEP says the game is over, the loop stops and DONE runs.
void turnOn(Loop& loop) {
    if (loop.step()) return;
    emscripten_cancel_main_loop();
    // Taken out first: DONE may drop what STEP captured.
    std::unique_ptr<Loop> ended = std::move(running());
    if (ended->done) ended->done();
}

void turn(void*) {
    Loop* loop = running().get();
    if (!loop) return;
    try {
        turnOn(*loop);
    } catch (const std::exception& e) {
        // As on the desktop, where it would end the program: the game stops with the reason.
        logError(cat("stuntdrive: the game stopped: ", e.what()));
        emscripten_cancel_main_loop();
        running().reset();
    }
}

}  // namespace

void runOnAnimationFrame(std::function<bool()> step, std::function<void()> done) {
    running() = std::make_unique<Loop>(Loop{std::move(step), std::move(done)});
    // When the browser takes the thread back, the exception that ends main() resets the stack
    // pointer on its way out (each call that may throw restores it), which would leave the
    // callers' frames, still in use, in free stack: everything that runs from then on (the
    // turns, the page's input and sound callbacks) runs below them instead.
    sd_keep_stack_below(stackSave());
    // 0 frames a second: the browser's requestAnimationFrame; 1: do not return.
    emscripten_set_main_loop_arg(turn, nullptr, 0, 1);
}

}  // namespace sd::browser
