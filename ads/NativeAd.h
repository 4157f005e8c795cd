#pragma once
// Marks a screen's native-ad slot: when it starts it hands its object to the ad mediator as
// the slot to fill and asks for a native ad. The mediator later puts the ad's icon into the
// slot's raw image and shows AdsText, the ad marker. Without a mediator it does nothing.
#include "ads/AdCalls.h"

class NativeAd : public sd::Behaviour {
    SD_COMPONENT(NativeAd, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> AdsText;

    void start() override;

    static void describe(sd::Describe<NativeAd>& d) { d.field("AdsText", &NativeAd::AdsText); }

  private:
    sd::Ref<AdCalls> _ads;
};
