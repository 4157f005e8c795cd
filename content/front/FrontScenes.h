#pragma once
// Builders of the TK front-end scenes: the boot splash, the main menu with the consent panel
// and the settings, the mode and level selection and the loading scene.
namespace sd {
class Scene;
}

namespace content {
void buildSplash(sd::Scene& s);
void buildMainMenu(sd::Scene& s);
void buildLevelSelection(sd::Scene& s);
void buildLoadingScene(sd::Scene& s);
}  // namespace content
