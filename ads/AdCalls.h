#pragma once
// The ad mediator: the one persistent component that talks to both ad networks. It decides
// which network serves each interstitial request, whether the device may use the secondary
// network, reports its checks and every network failure to analytics, and pays rewarded
// videos by their reward tag (RewardUser).
//
// Other screens reach it through AdMediator::instance (state/AdMediator.h) and skip the call
// when it is empty. Rewards owned by screens of other folders (the continue offer, the result
// panels, the garage, ...) are paid through the small interfaces of ads/RewardOwners.h, which
// those screens implement and register, so this library needs only the save-data facade.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ads/PrimaryAds.h"
#include "platform/ads/SecondaryAds.h"
#include "platform/core/Engine.h"
#include "state/AdMediator.h"
#include "state/StaticEvent.h"

enum class AdSizes { Banner = 0, SmartBanner = 1 };
std::span<const std::string_view> enumNames(AdSizes);

class AdCalls : public sd::Behaviour, public AdMediator {
    SD_COMPONENT(AdCalls, sd::Behaviour)
  public:
    AdCalls() = default;
    AdCalls(const AdCalls&) = default;

    // ---- Fields (scene values and state) ------------------------------------------------
    bool unityad = false;
    bool isreward = false;
    sd::Ref<sd::GameObject> RawImg;
    std::string UnityIdIOS;
    std::string UnityIdAndroid;
    std::string Admob_Interstitial_Android;
    std::string Admob_Banner_Android1;
    std::string Admob_Banner_Android2;
    std::string Admob_Rewarded_Android;
    std::string Admob_Native_Android;
    std::string Admob_Interstitial_IOS;
    std::string Admob_Banner_IOS;
    std::string Admob_Rewarded_IOS;
    std::string Admob_Native_IOS;
    AdSizes _bannerType = AdSizes::Banner;
    sd::ads::AdPosition _bannerPosition1 = sd::ads::AdPosition::Top;
    sd::ads::AdPosition _bannerPosition2 = sd::ads::AdPosition::Bottom;
    bool TestAds = false;
    bool TwoBanners = false;
    bool CheckCrossPromo = false;
    sd::Ref<sd::GameObject> CrossAdsParent;
    bool oneTime = false;

    // The one live mediator; empty when none exists (or it was destroyed).
    static inline sd::Ref<AdCalls> instance;

    // Whether the latest RewardVideo call actually started a video. Kept per engine, so one
    // run's value never reaches the next.
    static bool isadactivated();
    static void isadactivated(bool value);

    // Raised with the reward tag after every payout. Subscribe while enabled, unsubscribe
    // when disabled (see state/StaticEvent.h).
    using RewardEvent = StaticEvent<SlotUpdate::Plain, const std::string&>;
    static EventToken add_OnRewardCompleted(std::function<void(const std::string&)> fn) {
        return OnRewardCompleted.add(std::move(fn));
    }
    template <class T>
    static EventToken add_OnRewardCompleted(T& component, void (T::*method)(const std::string&)) {
        return OnRewardCompleted.add(component, method);
    }
    static bool remove_OnRewardCompleted(EventToken token) {
        return OnRewardCompleted.remove(token);
    }
    static size_t OnRewardCompletedListeners() { return OnRewardCompleted.size(); }

    // ---- Requests -----------------------------------------------------------------------
    void Admob_Unity() override;  // interstitial, primary network first
    void Unity_Admob() override;  // interstitial, secondary network first
    void CallAdmob();          // interstitial, primary network only
    void UnityInterstitial();  // interstitial, secondary network on capable devices
    void UnityInterstitial1();
    void RewardVideo(std::string _reward) override;
    void clearOneTime() override { oneTime = false; }
    void RequestNativeAd();
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestBanner1();
    void RequestBanner2();
    void RemoveBanner();
    void CloseCrossPromoWindow();
    void OpenCrossPromoLink(std::string link);
    bool IsValidSDK();
    bool IsValidDevice();
    void RewardUser();

    // ---- Network callbacks --------------------------------------------------------------
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<sd::ads::UnifiedNativeAd> ad);
    void HandleOnAdClosed();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleUserEarnedReward(const sd::ads::Reward& reward);
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void OnUnityAdsDidFinish(const std::string& placementId, sd::ads::ShowResult result);

    // ---- For tests and tools ------------------------------------------------------------
    const std::string& pendingReward() const { return reward; }
    const std::string& placementId() const { return myPlacementId; }
    const std::shared_ptr<sd::ads::InterstitialAd>& currentInterstitial() const {
        return interstitial;
    }
    const std::shared_ptr<sd::ads::RewardedAd>& currentRewardedAd() const { return rewardedAd; }
    const std::shared_ptr<sd::ads::BannerView>& banner1() const { return bannerView1; }
    const std::shared_ptr<sd::ads::BannerView>& banner2() const { return bannerView2; }

    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(sd::Describe<AdCalls>& d);

  private:
    static inline RewardEvent OnRewardCompleted{"AdCalls.OnRewardCompleted"};

    // Interstitial from the primary network if one is loaded, else a request for a new one.
    // True when an ad was shown.
    bool primaryOrRequest();
    // Runs BODY; an error a network call raises is reported as PREFIX + message and logged.
    template <class F>
    void guarded(std::string_view prefix, F&& body);
    void report(std::string_view eventName);
    void replaceWithTestIds();
    void payRespawn();
    void addCoins(int amount);

    std::string reward;
    std::string myPlacementId = "rewardedVideo";
    std::shared_ptr<sd::ads::InterstitialAd> interstitial;
    std::shared_ptr<sd::ads::BannerView> bannerView1, bannerView2, bannerView3;
    std::shared_ptr<sd::ads::RewardedAd> rewardedAd;
    bool unifiedNativeAdLoaded = false;
    std::shared_ptr<sd::ads::UnifiedNativeAd> nativeAd;
    // The secondary-network subscription belongs to the component that made it: a copy of
    // the component starts without one.
    struct ListenerSlot {
        sd::ads::ListenerId id;
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
    };
    ListenerSlot listener_;
};
