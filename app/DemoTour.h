#pragma once
// The headless demo tour: what `stuntdrive --headless` shows without a script. It boots the
// game and goes through what it holds, printing scene changes and what each scene contains;
// the gameplay scene is entered on stunt level 1 and, once its intro is over, the autopilot
// drives the car along the level's route.
#include <iosfwd>
#include <optional>
#include <string>

namespace sd {
class Engine;
}

namespace app {

// Bounded: a few seconds of game time per scene. Returns the exit status (0, or 1 when the
// game could not be booted).
int runDemoTour(sd::Engine& engine, std::ostream& out,
                const std::optional<std::string>& startScene);

}  // namespace app
