#include "content/front/AdMediator.h"

#include "ads/AdCalls.h"
#include "content/front/RewardPanels.h"
#include "platform/core/Engine.h"

namespace content {

sd::GameObject& addAdMediator(sd::Scene& scene) {
    sd::GameObject& g = scene.create("AdCalls");
    auto& ads = g.addComponent<AdCalls>();
    // The game's own ad units on the simulated networks (no vendor ids anywhere).
    ads.UnityIdAndroid = "stuntdrive-game";
    ads.Admob_Interstitial_Android = "stuntdrive-interstitial";
    ads.Admob_Banner_Android1 = "stuntdrive-banner-1";
    ads.Admob_Banner_Android2 = "stuntdrive-banner-2";
    ads.Admob_Rewarded_Android = "stuntdrive-rewarded";
    ads.Admob_Native_Android = "stuntdrive-native";
    ads.TwoBanners = false;
    front::addCrossPromotionWindow(scene, g);
    return g;
}

}  // namespace content
