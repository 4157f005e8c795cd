#pragma once
// Shows a promotion object from a list. The pick is drawn from 0 up to 1 (exclusive), so it
// is always the first object.
#include <vector>

#include "platform/core/Engine.h"

class CrossPromotion : public sd::Behaviour {
    SD_COMPONENT(CrossPromotion, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> AdsArray;

    void CallCrossPromoAd();

    static void describe(sd::Describe<CrossPromotion>& d) {
        d.field("AdsArray", &CrossPromotion::AdsArray)
            .op("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd);
    }
};
