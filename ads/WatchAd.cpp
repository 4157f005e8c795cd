/*
 * Sends one button's request to the live ad mediator, if any, and deactivates two objects for the
 * other.
 */
#include "ads/WatchAd.h"

#include "ads/AdCalls.h"

SD_REGISTER(WatchAd)

void WatchAd::watchadColor() {
    if (AdCalls* ads = AdCalls::instance.get()) ads->RewardVideo("cars");
}

void WatchAd::rewardCash_unlock_color() {
    for (const auto* b : {&double_cash_btn, &double_cash_btn1})
        if (sd::GameObject* g = b->get()) g->setActive(false);
}
