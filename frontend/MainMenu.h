#pragma once
// The classic family's menu: four screens (main, car selection, mode selection, level
// selection), the settings and exit panels, the first-run graphics and control defaults with
// their selected and unselected looks, the endless-mode entry, and the cross-promotion panel
// that opens 5 s after the menu starts (its close button 5 s after that). The back key is the
// screens' own back buttons' (BackButton): on the exit panel it answers no.
#include <initializer_list>
#include <string>

#include "platform/core/Engine.h"

class MainMenu : public sd::Behaviour {
    SD_COMPONENT(MainMenu, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> exitPanel, settingPanel;
    sd::Ref<sd::GameObject> mainMenu, carSelection, modeSelection, LevelSelection;
    bool addCash = false;  // the menu's start sets "Cash" to 5000 (a designer's test switch)
    sd::Ref<sd::GameObject> promotionPanel, crossButton;
    sd::Ref<sd::GameObject> loadingPanelInGame;
    sd::Ref<sd::GameObject> controlBtnSelect, controlBtnUnselect;
    sd::Ref<sd::GameObject> stearingBtnSelect, stearingBtnUnselect;
    sd::Ref<sd::GameObject> lowSelect, lowUnselect, mediumSelect, mediumUnselect, highSelect, highUnselect;

    void start() override;

    void panelOpen(std::string panelName);
    // 2 hides the exit panel, 1 quits; the scene's buttons pass one of the two.
    void exit(int num);
    void linkOpen(std::string address);
    void allScreenOff();
    void goToNextBackScreen(int screenNum);
    void EndlessMode();
    void buttonActive();
    void steeringActive();
    void LowGraphics();
    void MediumGraphics();
    void HighGraphics();
    void promotionPanelActive();

    static void describe(sd::Describe<MainMenu>& d) {
        d.field("exitPanel", &MainMenu::exitPanel)
            .field("settingPanel", &MainMenu::settingPanel)
            .field("mainMenu", &MainMenu::mainMenu)
            .field("carSelection", &MainMenu::carSelection)
            .field("modeSelection", &MainMenu::modeSelection)
            .field("LevelSelection", &MainMenu::LevelSelection)
            .field("addCash", &MainMenu::addCash)
            .field("promotionPanel", &MainMenu::promotionPanel)
            .field("crossButton", &MainMenu::crossButton)
            .field("loadingPanelInGame", &MainMenu::loadingPanelInGame)
            .field("controlBtnSelect", &MainMenu::controlBtnSelect)
            .field("controlBtnUnselect", &MainMenu::controlBtnUnselect)
            .field("stearingBtnSelect", &MainMenu::stearingBtnSelect)
            .field("stearingBtnUnselect", &MainMenu::stearingBtnUnselect)
            .field("lowSelect", &MainMenu::lowSelect)
            .field("lowUnselect", &MainMenu::lowUnselect)
            .field("mediumSelect", &MainMenu::mediumSelect)
            .field("mediumUnselect", &MainMenu::mediumUnselect)
            .field("highSelect", &MainMenu::highSelect)
            .field("highUnselect", &MainMenu::highUnselect)
            .op("panelOpen", &MainMenu::panelOpen)
            .op("exit", &MainMenu::exit)
            .op("linkOpen", &MainMenu::linkOpen)
            .op("allScreenOff", &MainMenu::allScreenOff)
            .op("goToNextBackScreen", &MainMenu::goToNextBackScreen)
            .op("EndlessMode", &MainMenu::EndlessMode)
            .op("buttonActive", &MainMenu::buttonActive)
            .op("steeringActive", &MainMenu::steeringActive)
            .op("LowGraphics", &MainMenu::LowGraphics)
            .op("MediumGraphics", &MainMenu::MediumGraphics)
            .op("HighGraphics", &MainMenu::HighGraphics)
            .op("promotionPanelActive", &MainMenu::promotionPanelActive);
    }

  private:
    void quality(int level, int stored, std::initializer_list<const sd::Ref<sd::GameObject>*> shown,
                 std::initializer_list<const sd::Ref<sd::GameObject>*> hidden);
    sd::Sequence crossActive();
};
