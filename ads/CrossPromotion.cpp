/*
 * Switches on the picked entry of a list, and does nothing if that entry is empty.
 */
#include "ads/CrossPromotion.h"

SD_REGISTER(CrossPromotion)

void CrossPromotion::CallCrossPromoAd() {
    const int pick = engine().random().range(0, 1);
    if (pick < 0 || static_cast<size_t>(pick) >= AdsArray.size())
        return;  // an empty list shows nothing
    if (sd::GameObject* g = AdsArray[static_cast<size_t>(pick)].get()) g->setActive(true);
}
