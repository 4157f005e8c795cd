#pragma once
// The "MainMenu" scene, shared by the mode and classic families: a first screen that chooses
// the family, then that family's screens. Each family builds its screens through one
// function and enters them on the chooser with addFamily.
#include <string>

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

class FamilyChooser;
class PanelSwitch;

struct FamilyMenu {
    sd::Scene& scene;
    sd::GameObject& canvas;   // the menu's canvas; a family's root panel goes below it
    sd::GameObject& chooser;  // the first screen
    FamilyChooser& families;
    PanelSwitch& panels;  // buttons that only show or hide a panel call this
};

// Enters ROOT (a family's screens, hidden until chosen) on the chooser as family number
// `families.size()`, with a big button CAPTION and the line BLURB under it.
void addFamily(FamilyMenu& menu, sd::GameObject& root, const std::string& caption,
               const std::string& blurb);

// The mode family's screens: main panel, car and paint selection, modes, stunt levels, shop
// and exit, over a turntable with the five cars.
sd::GameObject& buildModeFamilyScreens(FamilyMenu& menu);

void buildMainMenuScene(sd::Scene& s);

// The TK main menu's button into "MainMenu" (the other game families), under PARENT.
void addOtherGamesButton(sd::Scene& s, sd::GameObject& parent);

}  // namespace content
