#pragma once
// Scene wiring of the "MainMenu" scene that a designer would do in the editor: buttons that
// show and hide panels, the first screen that chooses between the mode and classic families
// (and reopens the family played last when a game returns to the menu), and the mode
// family's stunt level buttons, which start the chosen level.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace content {

// Shows or hides the object a button passes.
class PanelSwitch : public sd::Behaviour {
    SD_COMPONENT(PanelSwitch, sd::Behaviour)
  public:
    void Show(sd::Ref<sd::GameObject> obj);
    void Hide(sd::Ref<sd::GameObject> obj);
    static void describe(sd::Describe<PanelSwitch>& d) {
        d.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
    }
};

// Keeps FOLLOWER (a 3D set such as a showroom) shown exactly while this object is active.
class PanelFollower : public sd::Behaviour {
    SD_COMPONENT(PanelFollower, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> follower;
    void onEnable() override;
    void onDisable() override;
    static void describe(sd::Describe<PanelFollower>& d) {
        d.field("follower", &PanelFollower::follower);
    }
};

// The first screen of "MainMenu". `families[n]` is the root of family n's screens; opening one
// remembers it under "menuFamily" (n + 1), so a game returning to "MainMenu" lands in its own
// family; going back to the chooser forgets it.
class FamilyChooser : public sd::Behaviour {
    SD_COMPONENT(FamilyChooser, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> chooser;
    std::vector<sd::Ref<sd::GameObject>> families;
    // A stunt level's next button asks for the level list with "gotolevel" 1: that opens the
    // mode family (index 0), wherever the menu was left.
    int levelListFamily = 0;

    void awake() override;
    void Open(int family);
    void ShowChooser();
    void BackToTK();

    static void describe(sd::Describe<FamilyChooser>& d) {
        d.field("chooser", &FamilyChooser::chooser)
            .field("families", &FamilyChooser::families)
            .field("levelListFamily", &FamilyChooser::levelListFamily)
            .op("Open", &FamilyChooser::Open)
            .op("ShowChooser", &FamilyChooser::ShowChooser)
            .op("BackToTK", &FamilyChooser::BackToTK);
    }
};

// Loads SCENE at once (the TK main menu's way into the shared "MainMenu").
class SceneOpener : public sd::Behaviour {
    SD_COMPONENT(SceneOpener, sd::Behaviour)
  public:
    std::string scene = "MainMenu";
    void Open();
    static void describe(sd::Describe<SceneOpener>& d) {
        d.field("scene", &SceneOpener::scene).op("Open", &SceneOpener::Open);
    }
};

// The mode family's stunt level list: buttons[i] opens once "unlockedStuntLevel" reaches i
// (its lock image hides); a press on an open level stores it under "stuntLevels" and starts
// "Gameplay" through the loading scene.
class StuntLevelList : public sd::Behaviour {
    SD_COMPONENT(StuntLevelList, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> buttons;
    std::vector<sd::Ref<sd::GameObject>> locks;

    void onEnable() override;
    void Play(int level);

    static void describe(sd::Describe<StuntLevelList>& d) {
        d.field("buttons", &StuntLevelList::buttons)
            .field("locks", &StuntLevelList::locks)
            .op("Play", &StuntLevelList::Play);
    }
};

}  // namespace content
