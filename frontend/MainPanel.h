#pragma once
// The mode family's menu of panels: main menu, car selection, mode selection, stunt level
// selection, shop and exit. The police and bomb modes carry lock overlays that a rewarded
// video removes; choosing a mode other than the stunt mode starts the "Gameplay" scene
// through the loading scene.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "state/StaticEvent.h"

class MainPanel : public sd::Behaviour {
    SD_COMPONENT(MainPanel, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> mainmenu;
    sd::Ref<sd::GameObject> loading;
    sd::Ref<sd::GameObject> carselection;
    sd::Ref<sd::GameObject> Levelselection;
    sd::Ref<sd::GameObject> store;
    sd::Ref<sd::GameObject> exit;
    sd::Ref<sd::GameObject> setting;
    sd::Ref<sd::GameObject> modeSelection;
    std::vector<sd::Ref<sd::GameObject>> Modes;  // lock overlays: 0 police, 1 bomb, 2 stunt
    sd::Ref<sd::Text> pricetxt;
    sd::Ref<sd::GameObject> active_car;
    int freeGold = 500;  // what the shop's "cash" video pays

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void OpenModeReardVideo(std::string mode);
    void UnlockMode(std::string rewardtype);
    void checkMode();
    void ModeSel(int num);
    void Play_Game();
    void Back();
    void back2carSelection();
    void GoToLevelSel();
    void Back2Mods();
    void shop();
    void shopPanel();
    void BackMainMenu();
    void Exit();
    void No();
    void Yes();
    void More_Games();
    void Rate_Us();
    void OpenLink(std::string link);
    void rewardCash();
    void GiveCash(int amount);
    void slect_color();

    static void describe(sd::Describe<MainPanel>& d);

  private:
    void interstitial();
    void onReward(const std::string& tag);
    int cash = 1000;
    EventToken rewardToken_;
};
