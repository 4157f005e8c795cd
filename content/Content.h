#pragma once
// The game's scenes: registers every scene builder in build-list order with the engine.
#include <string_view>

namespace sd {
class Engine;
}

namespace content {
void registerScenes(sd::Engine& engine);

// Starting straight in SCENE (the command line's --scene): stores what the menus would have
// stored before it, where nothing is stored yet (a stunt level, car attack's first target).
void prepareDirectStart(sd::Engine& engine, std::string_view scene);
}  // namespace content
