#pragma once
// The game's scenes: registers every scene builder in build-list order with the engine.
namespace sd {
class Engine;
}

namespace content {
void registerScenes(sd::Engine& engine);
}  // namespace content
