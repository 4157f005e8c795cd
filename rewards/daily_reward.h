#pragma once
// The hourly reward panel: a free button that pays 10000 coins once an hour, and a chain of
// four rewarded-video buttons (20000, 30000, 40000, 100000 coins) that open one after the
// other, each 29 seconds after the previous one was used. The free button's claim time is
// kept under "datetimeold"; the chain restarts at its first button whenever the panel opens.
#include <vector>

#include "platform/core/Engine.h"

class daily_reward : public sd::Behaviour {
    SD_COMPONENT(daily_reward, sd::Behaviour)
  public:
    int khan = 0, price = 0;                       // not read
    sd::Ref<sd::GameObject> buttton;               // the free button; child 0 shows minutes left
    std::vector<sd::Ref<sd::GameObject>> buttons;  // the video chain; child 1 is its countdown
    int timee = 30;
    bool timeeactive = false;
    int buttonnum = 0;
    sd::Ref<sd::GameObject> inconvenience;  // "no video available" popup

    void onEnable() override;
    void button();   // the free hourly claim
    void button1();  // video chain, buttons 0..3
    void button2();
    void button3();
    void button4();
    void second11();  // the once-a-second countdown tick
    void continueif();
    void attheend();  // hides the popup

    static void describe(sd::Describe<daily_reward>& d) {
        d.field("khan", &daily_reward::khan)
            .field("price", &daily_reward::price)
            .field("buttton", &daily_reward::buttton)
            .field("buttons", &daily_reward::buttons)
            .field("timee", &daily_reward::timee)
            .field("timeeactive", &daily_reward::timeeactive)
            .field("buttonnum", &daily_reward::buttonnum)
            .field("inconvenience", &daily_reward::inconvenience)
            .op("button", &daily_reward::button)
            .op("button1", &daily_reward::button1)
            .op("button2", &daily_reward::button2)
            .op("button3", &daily_reward::button3)
            .op("button4", &daily_reward::button4)
            .op("second11", &daily_reward::second11)
            .op("continueif", &daily_reward::continueif)
            .op("attheend", &daily_reward::attheend);
    }

  private:
    void chain(size_t k);
};
