#pragma once
// The seven-day reward calendar: each day is claimed by watching a rewarded video, the next
// day opens on any visit at least 24 hours after the last claim ("date"), and day 7 gives the
// car "Rovaro_Vivuz" (or 50000 coins when it is owned) and starts the cycle again.
// "current_button" holds the number (1..7) of the next day to claim.
#include <vector>

#include "platform/core/Engine.h"

class daily_reward1 : public sd::Behaviour {
    SD_COMPONENT(daily_reward1, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> you_have;  // car-already-owned popup of day 7
    int khan = 0, price = 0;           // not read
    sd::Ref<sd::GameObject> buttton;   // not read
    std::vector<sd::Ref<sd::GameObject>>
        buttons;  // days 1..7; child 3 reward face, 4 collected mark
    int current_button = 0;
    sd::Ref<sd::GameObject> adsunavilable;  // ads-unavailable popup

    void onEnable() override;
    void button();  // days 1..7
    void button1();
    void button2();
    void button3();
    void button4();
    void button5();
    void button6();
    void myfunc();   // hides the ads-unavailable popup
    void myfunc2();  // hides the car-owned popup

    static void describe(sd::Describe<daily_reward1>& d) {
        d.field("you_have", &daily_reward1::you_have)
            .field("khan", &daily_reward1::khan)
            .field("price", &daily_reward1::price)
            .field("buttton", &daily_reward1::buttton)
            .field("buttons", &daily_reward1::buttons)
            .field("current_button", &daily_reward1::current_button)
            .field("adsunavilable", &daily_reward1::adsunavilable)
            .op("button", &daily_reward1::button)
            .op("button1", &daily_reward1::button1)
            .op("button2", &daily_reward1::button2)
            .op("button3", &daily_reward1::button3)
            .op("button4", &daily_reward1::button4)
            .op("button5", &daily_reward1::button5)
            .op("button6", &daily_reward1::button6)
            .op("myfunc", &daily_reward1::myfunc)
            .op("myfunc2", &daily_reward1::myfunc2);
    }

  private:
    void claim(int day);
    sd::Ref<sd::GameObject> day(size_t index) const;
    void noVideo();
};
