#pragma once
namespace sd {
class Scene;
}

namespace content {
// "Gameplay": the mode family's scene. Free roam with the thief mission and speed cameras,
// police escape, bomb mode and stunt levels, in one city.
void buildGameplayScene(sd::Scene& s);

// The number of stunt levels the mode family's level list offers.
constexpr int kModeStuntLevels = 22;
}  // namespace content
