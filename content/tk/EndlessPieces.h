#pragma once
// The pieces of the endless track (mode 3) and the wiring of its layer onto the endless level.
namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

struct LevelHooks;

// Builds the piece templates in SCENE and puts an EndlessTrack on LEVEL (the endless level's
// template), which lays them as the car drives.
void addEndlessTrack(sd::Scene& scene, sd::GameObject& level, const LevelHooks& hooks);

}  // namespace content
