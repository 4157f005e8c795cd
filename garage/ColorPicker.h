#pragma once
// The mode family's paint shop: six fixed colours, yellow free, the others bought for
// "GoldAmount" or unlocked by a rewarded video ("color"). An owned colour becomes the one the
// "Gameplay" scene paints the player's car with ("selectedcolor").
#include "platform/core/Engine.h"
#include "state/StaticEvent.h"

class ColorPicker : public sd::Behaviour {
    SD_COMPONENT(ColorPicker, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> car;
    sd::Ref<sd::GameObject> siren, lockimg;
    int price = 1000;
    sd::Ref<sd::GameObject> nocoin;
    sd::Ref<sd::GameObject> playbtn, buybtn;
    int numb = 0;
    bool check = false;
    int number = 0;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void ColorChange(int index);
    void buy();
    void watchadColor();
    void rewardCash_unlock_color();

    static void describe(sd::Describe<ColorPicker>& d);

  private:
    void paint(int index);
    void onReward(const std::string& tag);
    EventToken rewardToken_;
};
