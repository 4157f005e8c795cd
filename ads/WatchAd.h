#pragma once
// Two buttons of a reward screen: one asks for a rewarded video tagged "cars" (the dispatch
// pays nothing for it), the other hides the two doubling buttons.
#include "platform/core/Engine.h"

class WatchAd : public sd::Behaviour {
    SD_COMPONENT(WatchAd, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> double_cash_btn;
    sd::Ref<sd::GameObject> double_cash_btn1;

    void watchadColor();
    void rewardCash_unlock_color();

    static void describe(sd::Describe<WatchAd>& d) {
        d.field("double_cash_btn", &WatchAd::double_cash_btn)
            .field("double_cash_btn1", &WatchAd::double_cash_btn1)
            .op("watchadColor", &WatchAd::watchadColor)
            .op("rewardCash_unlock_color", &WatchAd::rewardCash_unlock_color);
    }
};
