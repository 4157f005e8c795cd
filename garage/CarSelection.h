#pragma once
// The car picker of the mode family: five cars standing in the scene, priced in "GoldAmount",
// unlockable by a rewarded video ("cars"), the choice stored as "selectedCar" for the
// "Gameplay" scene.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "state/StaticEvent.h"

class CarSelection : public sd::Behaviour {
    SD_COMPONENT(CarSelection, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> cars;
    std::vector<int> prices;
    sd::Ref<sd::GameObject> playbtn, buybtn;
    sd::Ref<sd::Text> coinsCar;
    sd::Ref<sd::Text> Pricetxt;
    sd::Ref<sd::Text> coins;
    int i = 0;
    sd::Ref<sd::GameObject> prv_hide;
    sd::Ref<sd::GameObject> NXTBTN, BCKBTN;
    sd::Ref<sd::GameObject> mainMenu, carselection;
    sd::Ref<sd::GameObject> loading;
    int cash = 0;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void Next();
    void Previous();
    void Buy();
    void Play_Game();
    void back();
    void watchadColor();
    void rewardCash_unlock_color();

    static void describe(sd::Describe<CarSelection>& d);

  private:
    void show();
    void onReward(const std::string& tag);
    EventToken rewardToken_;
};
