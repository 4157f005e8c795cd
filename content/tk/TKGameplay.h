#pragma once
// The TK gameplay scene "TK_Gameplay": the level and run controllers, the ten cars, the 31
// stunt levels, the free-roam map with its traffic, the three drift environments and the
// driving interface with its dialogues. A load builds only the car, the level and the
// environment it plays; the lists keep stand-ins for the rest (play/TemplateList.h).
namespace sd {
class Engine;
class Scene;
}  // namespace sd

namespace content {
void buildTKGameplay(sd::Scene& scene);

// From now on the engine's loads of the scene build every level, car and environment, as if
// each could be played; for the benchmark that compares a load with the whole scene.
void buildWholeTKGameplay(sd::Engine& engine, bool whole);
}  // namespace content
