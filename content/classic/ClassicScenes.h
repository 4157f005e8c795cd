#pragma once
// The classic family's scenes: "GamePlay" with its nineteen levels, "EndlessMode" with its
// endless road, and the classic screens of the "MainMenu" scene.
namespace sd {
class Scene;
class GameObject;
}  // namespace sd

namespace content {
struct FamilyMenu;
}

namespace content::classic {
void buildClassicGamePlay(sd::Scene& scene);
void buildClassicEndless(sd::Scene& scene);
// The classic screens of the "MainMenu" scene under the menu's canvas; returns their root, for
// the family chooser.
sd::GameObject& buildClassicScreens(FamilyMenu& menu);
}  // namespace content::classic
