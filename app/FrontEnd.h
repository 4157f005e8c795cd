#pragma once
// The front ends that show the game. Headless runs a scenario script or the demo tour in the
// terminal. The window front end (drawing, keyboard, mouse, sound) plugs in at windowFrontEnd();
// until one is built in, a start that asks for a window notes it and runs the headless tour.
#include <iosfwd>
#include <optional>

#include "app/Options.h"
#include "app/Script.h"

namespace sd {
class Engine;
class LogCapture;
}  // namespace sd

namespace app {

// What a front end is given: the engine set up with the saved game, clock, seed and scenes.
struct Session {
    sd::Engine& engine;
    const Options& options;
    const sd::LogCapture& log;
    const Script* script = nullptr;  // set for --script runs
    std::ostream& out;
};

using FrontEndFn = int (*)(Session&);

// Runs the script (status 0 only if it passed) or the demo tour.
int runHeadless(Session& session);

// The window front end of this build, or null when it has none.
FrontEndFn windowFrontEnd();

enum class FrontEndChoice { Headless, Window, WindowMissing };

// --headless, a run without a display (neither DISPLAY nor WAYLAND_DISPLAY) and script runs
// are headless; otherwise the window, if this build has one (a --replay plays in it).
FrontEndChoice chooseFrontEnd(const Options& options, bool haveDisplay, bool haveWindow);

}  // namespace app
