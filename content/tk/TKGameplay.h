#pragma once
// The TK gameplay scene "TK_Gameplay": the level and run controllers, the ten cars, the 31
// stunt levels, the free-roam map with its traffic, the three drift environments and the
// driving interface with its dialogues. A load builds only the car, the level and the
// environment it plays; the lists keep stand-ins for the rest (play/TemplateList.h).
namespace sd {
class Scene;
}

namespace content {
void buildTKGameplay(sd::Scene& scene);
}
