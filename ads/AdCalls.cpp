/*
 * Loads and shows ads from a primary and a secondary network and pays the reward tied to a watched
 * video. start keeps one persistent component, subscribes to the secondary network and, once the
 * primary one has initialised, loads its first ads. Interstitial requests pass the IsValidSDK and
 * CheckCrossPromo gates, then try the networks in their own order. RewardVideo stores the tag in
 * reward; a network callback later leads to RewardUser, which pays by that tag and raises
 * OnRewardCompleted, with isreward marking the request as pending in between. A closed primary ad
 * triggers the next load, so a later call can find one ready.
 */
#include "ads/AdCalls.h"

#include <climits>
#include <exception>

#include "ads/NativeAd.h"
#include "ads/RewardOwners.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RawImage.h"
#include "state/PrefKeys.h"
#include "state/TK_SaveData.h"

using sd::ads::AdRequest;
using sd::ads::ShowResult;

SD_REGISTER(AdCalls)

std::span<const std::string_view> enumNames(AdSizes) {
    // Listed in the order of the enumerator values, so index 0 is Banner and index 1 is
    // SmartBanner; a new enumerator needs its name at the matching position.
    static constexpr std::string_view names[] = {"Banner", "SmartBanner"};
    return names;
}

namespace {

// What lives per engine rather than per mediator.
struct AdCallsShared {
    explicit AdCallsShared(sd::Engine&) {}
    bool isadactivated = false;
};

// Pays a reward into its owner's registered copy; a reward whose owner is not on screen is
// skipped with a warning.
template <class Owner, class Pay>
void payOwner(std::string_view owner, std::string_view tag, Pay&& pay) {
    // The owner is looked up by its type at the moment of payment, so a screen that closed while
    // the video ran is simply not found. The owner text serves the warning alone.
    if (Owner* o = Owner::instance.get()) {
        pay(*o);
        return;
    }
    sd::logWarning(sd::cat("AdCalls: no ", owner, " on screen for \"", tag, "\"; reward skipped"));
}

}  // namespace

// start schedules RequestBanner2 by the same text that is registered here as an op, so keep the
// two spellings in step when renaming.
void AdCalls::describe(sd::Describe<AdCalls>& d) {
    d.field("unityad", &AdCalls::unityad)
        .field("isreward", &AdCalls::isreward)
        .field("RawImg", &AdCalls::RawImg)
        .field("UnityIdIOS", &AdCalls::UnityIdIOS)
        .field("UnityIdAndroid", &AdCalls::UnityIdAndroid)
        .field("Admob_Interstitial_Android", &AdCalls::Admob_Interstitial_Android)
        .field("Admob_Banner_Android1", &AdCalls::Admob_Banner_Android1)
        .field("Admob_Banner_Android2", &AdCalls::Admob_Banner_Android2)
        .field("Admob_Rewarded_Android", &AdCalls::Admob_Rewarded_Android)
        .field("Admob_Native_Android", &AdCalls::Admob_Native_Android)
        .field("Admob_Interstitial_IOS", &AdCalls::Admob_Interstitial_IOS)
        .field("Admob_Banner_IOS", &AdCalls::Admob_Banner_IOS)
        .field("Admob_Rewarded_IOS", &AdCalls::Admob_Rewarded_IOS)
        .field("Admob_Native_IOS", &AdCalls::Admob_Native_IOS)
        .field("_bannerType", &AdCalls::_bannerType)
        .field("_bannerPosition1", &AdCalls::_bannerPosition1)
        .field("_bannerPosition2", &AdCalls::_bannerPosition2)
        .field("TestAds", &AdCalls::TestAds)
        .field("TwoBanners", &AdCalls::TwoBanners)
        .field("CheckCrossPromo", &AdCalls::CheckCrossPromo)
        .field("CrossAdsParent", &AdCalls::CrossAdsParent)
        .field("oneTime", &AdCalls::oneTime)
        .field("reward", &AdCalls::reward)
        .field("myPlacementId", &AdCalls::myPlacementId)
        .field("unifiedNativeAdLoaded", &AdCalls::unifiedNativeAdLoaded)
        .op("Admob_Unity", &AdCalls::Admob_Unity)
        .op("Unity_Admob", &AdCalls::Unity_Admob)
        .op("CallAdmob", &AdCalls::CallAdmob)
        .op("UnityInterstitial", &AdCalls::UnityInterstitial)
        .op("UnityInterstitial1", &AdCalls::UnityInterstitial1)
        .op("RewardVideo", &AdCalls::RewardVideo)
        .op("RequestNativeAd", &AdCalls::RequestNativeAd)
        .op("RequestInterstitial", &AdCalls::RequestInterstitial)
        .op("CreateAndLoadRewardedAd", &AdCalls::CreateAndLoadRewardedAd)
        .op("RequestBanner1", &AdCalls::RequestBanner1)
        .op("RequestBanner2", &AdCalls::RequestBanner2)
        .op("RemoveBanner", &AdCalls::RemoveBanner)
        .op("CloseCrossPromoWindow", &AdCalls::CloseCrossPromoWindow)
        .op("OpenCrossPromoLink", &AdCalls::OpenCrossPromoLink)
        .op("IsValidSDK", &AdCalls::IsValidSDK)
        .op("IsValidDevice", &AdCalls::IsValidDevice)
        .op("RewardUser", &AdCalls::RewardUser);
}

// ---- Shared flags ----------------------------------------------------------------------------

bool AdCalls::isadactivated() {
    return sd::Engine::exists() && sd::Engine::current().service<AdCallsShared>().isadactivated;
}

// With no engine the value is dropped and the getter reads false, so both can be called outside an
// engine's lifetime.
void AdCalls::isadactivated(bool value) {
    if (sd::Engine::exists()) sd::Engine::current().service<AdCallsShared>().isadactivated = value;
}

// ---- Life ------------------------------------------------------------------------------------

void AdCalls::start() {
    unityad = false;
    // A second copy leaves before it subscribes or initialises anything, so the networks are set
    // up once and its listener_ stays empty for onDestroy.
    if (instance && instance.get() != this) {
        // The mediator of an earlier scene is already running; this copy is not needed.
        engine().destroy(gameObject());
        return;
    }
    instance = sd::Ref<AdCalls>(this);
    AdMediator::instance = this;
    engine().dontDestroyOnLoad(transform().root().gameObject());

    // Must come before the networks are initialised, because the load requests further down read
    // these unit ids.
    if (TestAds) replaceWithTestIds();

    // The callbacks can fire after this component is gone. They hold a Ref and resolve it when
    // called, which gives null for a destroyed component, where a captured raw pointer would
    // dangle.
    sd::Ref<AdCalls> self(this);
    sd::ads::SecondaryListener l;
    l.onFinished = [self](const std::string& placement, ShowResult result) {
        if (AdCalls* a = self.get()) a->OnUnityAdsDidFinish(placement, result);
    };
    auto& secondary = engine().service<sd::ads::SecondaryAds>();
    listener_.id = secondary.addListener(sd::RefBase(id()), std::move(l));

    // The secondary network needs both checks to pass, the primary one below just the first. When
    // IsValidSDK fails, the && stops there and no device result is reported.
    if (IsValidSDK() && IsValidDevice()) secondary.initialize(UnityIdAndroid, TestAds);
    if (IsValidSDK()) {
        // Loading waits for this callback, so until it runs interstitial and rewardedAd are null
        // unless a request made in the meantime creates them; the show paths test for null for
        // that reason.
        engine().service<sd::ads::PrimaryAds>().initialize([self] {
            AdCalls* a = self.get();
            if (!a) return;
            a->CreateAndLoadRewardedAd();
            a->RequestInterstitial();
            a->RequestBanner1();
            if (a->TwoBanners) a->invoke("RequestBanner2", 3.0f);
        });
    }
}

void AdCalls::onDestroy() {
    // The id is empty on a duplicate that start sent away, which has nothing to remove. The static
    // instance needs no reset, since a Ref to a destroyed component reads as empty.
    if (listener_.id) engine().service<sd::ads::SecondaryAds>().removeListener(listener_.id);
    listener_.id = {};
}

// Overwrites the configured ids in memory, one test unit per ad format, so both banners end up on
// the same unit.
void AdCalls::replaceWithTestIds() {
    using namespace sd::ads::testUnits;
    Admob_Interstitial_Android = Admob_Interstitial_IOS = std::string(kInterstitial);
    Admob_Banner_Android1 = Admob_Banner_Android2 = Admob_Banner_IOS = std::string(kBanner);
    Admob_Native_Android = Admob_Native_IOS = std::string(kNative);
    Admob_Rewarded_Android = Admob_Rewarded_IOS = std::string(kRewarded);
}

void AdCalls::update() {
    if (!unifiedNativeAdLoaded) return;
    // Cleared before the checks below, so a loaded ad is drawn at most once. If the icon slot is
    // missing in this frame, the ad waits undrawn until another load raises the flag again.
    unifiedNativeAdLoaded = false;
    if (!nativeAd) return;
    sd::TexturePtr icon = nativeAd->iconTexture();
    sd::GameObject* slot = RawImg.get();
    if (!slot) return;
    if (auto* image = slot->getComponent<sd::RawImage>()) {
        image->texture = icon;
        image->color = sd::Color::white();
    }
    // The label is optional: it is found through a NativeAd component on the same slot, and the
    // icon works without it.
    if (NativeAd* marker = slot->getComponent<NativeAd>())
        if (sd::GameObject* label = marker->AdsText.get()) label->setActive(true);
    nativeAd->registerIconImageGameObject(*slot);
}

// ---- Checks and reports ----------------------------------------------------------------------

void AdCalls::report(std::string_view eventName) {
    engine().service<sd::Analytics>().report(eventName);
}

// Keeps an error raised by body from reaching the caller, so a failing ad call does not interrupt
// the game code that asked for it. The prefix is joined to the error text: "RewardVideo " with an
// error "no fill" is reported as "RewardVideo no fill". The second handler covers thrown values
// that are not std::exception and so carry no what().
template <class F>
void AdCalls::guarded(std::string_view prefix, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        report(sd::cat(prefix, e.what()));
        sd::logError(sd::cat("AdCalls: ", prefix, e.what()));
    } catch (...) {
        report(sd::cat(prefix, "unknown error"));
        sd::logError(sd::cat("AdCalls: ", prefix, "unknown error"));
    }
}

// Fails for one system version combined with little memory: the literal has 16 characters, so text
// after the version is ignored, and a shorter name compares as a whole. On that version a size of
// 2047 fails and 2048 passes; other versions pass at any size. Each call sends an analytics event,
// so a request that checks again deeper down, as RequestInterstitial does, reports more than once.
bool AdCalls::IsValidSDK() {
    auto& device = engine().service<sd::Device>();
    const std::string_view os = device.operatingSystem();
    if (os.substr(0, 16) == "Android OS 8.1.0" && device.systemMemorySize() < 2048) {
        report("InValid SDK");
        return false;
    }
    report("Valid SDK");
    return true;
}

// Decides whether the secondary network may be used: 1024 passes, 1023 does not. Like IsValidSDK,
// it sends an event on each call.
bool AdCalls::IsValidDevice() {
    if (engine().service<sd::Device>().systemMemorySize() >= 1024) {
        report("Valid Device");
        return true;
    }
    report("InValid Device");
    return false;
}

// ---- Loading ---------------------------------------------------------------------------------

void AdCalls::RequestInterstitial() {
    if (!IsValidSDK()) return;
    // Replaces the interstitial held so far, so the handlers below belong to the new object and
    // have to be attached again on each request.
    interstitial = sd::ads::InterstitialAd::create(engine(), Admob_Interstitial_Android);
    interstitial->loadAd(AdRequest{});
    sd::Ref<AdCalls> self(this);
    interstitial->onAdFailedToLoad = [self](const std::string& m) {
        if (AdCalls* a = self.get()) a->HandleOnAdFailedToLoad(m);
    };
    interstitial->onAdClosed = [self] {
        if (AdCalls* a = self.get()) a->HandleOnAdClosed();
    };
}

void AdCalls::CreateAndLoadRewardedAd() {
    if (!IsValidSDK()) return;
    // Also called when a rewarded ad closes, so the old object gives way to a new one. All three
    // handlers are attached before loadAd, so no result of the load can arrive ahead of them.
    rewardedAd = sd::ads::RewardedAd::create(engine(), Admob_Rewarded_Android);
    sd::Ref<AdCalls> self(this);
    rewardedAd->onAdFailedToLoad = [self](const std::string& m) {
        if (AdCalls* a = self.get()) a->HandleRewardedAdFailedToLoad(m);
    };
    rewardedAd->onUserEarnedReward = [self](const sd::ads::Reward& r) {
        if (AdCalls* a = self.get()) a->HandleUserEarnedReward(r);
    };
    rewardedAd->onAdClosed = [self] {
        if (AdCalls* a = self.get()) a->HandleRewardedAdClosed();
    };
    rewardedAd->loadAd(AdRequest{});
}

void AdCalls::RequestBanner1() {
    if (!IsValidSDK()) return;
    // Any type other than SmartBanner falls back to the standard banner size. Both banners share
    // _bannerType and differ in unit id and position.
    const auto size = _bannerType == AdSizes::SmartBanner ? sd::ads::AdSize::smartBanner()
                                                          : sd::ads::AdSize::banner();
    bannerView1 =
        sd::ads::BannerView::create(engine(), Admob_Banner_Android1, size, _bannerPosition1);
    bannerView1->loadAd(AdRequest{});
}

// start calls this 3 seconds after the first banner, and only when TwoBanners is set.
void AdCalls::RequestBanner2() {
    if (!IsValidSDK()) return;
    const auto size = _bannerType == AdSizes::SmartBanner ? sd::ads::AdSize::smartBanner()
                                                          : sd::ads::AdSize::banner();
    bannerView2 =
        sd::ads::BannerView::create(engine(), Admob_Banner_Android2, size, _bannerPosition2);
    bannerView2->loadAd(AdRequest{});
}

void AdCalls::RequestNativeAd() {
    if (!IsValidSDK()) return;
    auto loader = sd::ads::NativeAdLoader::create(engine(), Admob_Native_Android);
    sd::Ref<AdCalls> self(this);
    // The handler takes over the loaded ad and passes it on; drawing is left to update, which
    // picks it up through unifiedNativeAdLoaded.
    loader->onNativeAdLoaded = [self](std::shared_ptr<sd::ads::UnifiedNativeAd> ad) {
        if (AdCalls* a = self.get()) a->HandleUnifiedNativeAdLoaded(std::move(ad));
    };
    loader->loadAd(AdRequest{});
}

void AdCalls::RemoveBanner() {
    // Either view may be null, as the second is when TwoBanners is off and nothing else requested
    // it. The pointers stay set after destroy; the next banner request replaces them.
    guarded("remove banner", [&] {
        if (bannerView1) bannerView1->destroy();
        if (bannerView2) bannerView2->destroy();
    });
}

// ---- Interstitials ---------------------------------------------------------------------------

bool AdCalls::primaryOrRequest() {
    // Before the network has started there is no interstitial yet: that counts as not loaded.
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return true;
    }
    // This starts a load and shows nothing now; the ad can serve a later call. The false result
    // lets UnityInterstitial1 leave unityad alone.
    RequestInterstitial();
    return false;
}

void AdCalls::CallAdmob() {
    if (!IsValidSDK() || CheckCrossPromo) return;
    guarded("Call Admob Func ", [&] { primaryOrRequest(); });
}

// Primary network first. A device that fails IsValidDevice gets the primary network alone; on
// others the secondary network fills in when no primary ad is loaded.
void AdCalls::Admob_Unity() {
    if (!IsValidSDK() || CheckCrossPromo) return;
    guarded("Admob_Unity ", [&] {
        if (!IsValidDevice()) {
            primaryOrRequest();
            return;
        }
        if (interstitial && interstitial->isLoaded()) {
            interstitial->show();
            return;
        }
        // The primary request goes out whether or not the secondary network can fill in, so the
        // next call has a chance of finding a primary ad.
        RequestInterstitial();
        auto& secondary = engine().service<sd::ads::SecondaryAds>();
        if (secondary.isReady()) secondary.show();
    });
}

// Secondary network first. The primary network is reached in two cases: the device fails the
// check, or the secondary network has nothing ready.
void AdCalls::Unity_Admob() {
    if (!IsValidSDK() || CheckCrossPromo) return;
    guarded("Unity_Admob ", [&] {
        if (IsValidDevice()) {
            auto& secondary = engine().service<sd::ads::SecondaryAds>();
            if (secondary.isReady()) {
                secondary.show();
                return;
            }
        }
        primaryOrRequest();
    });
}

void AdCalls::UnityInterstitial() {
    if (!IsValidSDK() || CheckCrossPromo) return;
    guarded("UnityInterstitial ", [&] {
        if (IsValidDevice()) {
            auto& secondary = engine().service<sd::ads::SecondaryAds>();
            if (secondary.isReady()) secondary.show();
            // A capable device stops here even when nothing was ready, so no primary ad is shown
            // or requested; that is the difference from Unity_Admob.
            return;
        }
        primaryOrRequest();
    });
}

// Follows the same route as UnityInterstitial and also records in unityad that an ad was shown.
// The flag is set after the show call returns, so one that raises an error leaves it unchanged. A
// call that shows nothing does not clear it; start does.
void AdCalls::UnityInterstitial1() {
    if (!IsValidSDK() || CheckCrossPromo) return;
    guarded("UnityInterstitial ", [&] {
        if (IsValidDevice()) {
            auto& secondary = engine().service<sd::ads::SecondaryAds>();
            if (secondary.isReady()) {
                secondary.show();
                unityad = true;
            }
            return;
        }
        if (primaryOrRequest()) unityad = true;
    });
}

// ---- Rewarded videos -------------------------------------------------------------------------

void AdCalls::RewardVideo(std::string _reward) {
    guarded("RewardVideo ", [&] {
        // Cleared first, so a value left by an earlier video cannot pass for the result of this
        // call.
        isadactivated(false);
        isreward = true;
        // Stored before any branch, because RewardUser and the network callbacks read the tag from
        // this field. One tag is held at a time, so a new request replaces a pending one.
        reward = std::move(_reward);
        // No video is played in these cases, so the reward is paid before RewardVideo returns.
        // isadactivated stays false, and a caller learns of the payout through OnRewardCompleted.
        if (!IsValidSDK() || CheckCrossPromo) {
            RewardUser();
            return;
        }
        // The flag is set once the show call has returned: a show that raised an error started
        // no video, and the caller must not take it for one.
        if (IsValidDevice()) {
            auto& secondary = engine().service<sd::ads::SecondaryAds>();
            // The secondary network is asked for its rewarded placement, with the primary video as
            // the fallback. If neither is ready, the call ends with isadactivated false and
            // isreward still true.
            if (secondary.isReady(myPlacementId)) {
                secondary.show(myPlacementId);
                isadactivated(true);
            } else if (rewardedAd && rewardedAd->isLoaded()) {
                rewardedAd->show();
                isadactivated(true);
            }
            return;
        }
        if (rewardedAd && rewardedAd->isLoaded()) {
            rewardedAd->show();
            isadactivated(true);
        } else {
            CreateAndLoadRewardedAd();
        }
    });
}

void AdCalls::addCoins(int amount) {
    TK_SaveData& save = TK_SaveData::Instance();
    const int coins = save.Coins();
    // Compares by subtraction because coins + amount could overflow, which is undefined for int;
    // this relies on amount being positive, as in both cash tables. With 2147483000 coins and 1000
    // to add, the limit is 2147483647 - 1000 = 2147482647, so the wallet is set to INT_MAX.
    if (coins > INT_MAX - amount) {
        sd::logWarning(sd::cat("AdCalls: ", coins, " coins + ", amount,
                               " does not fit; the wallet is kept at ", INT_MAX));
        save.Coins(INT_MAX);
        return;
    }
    save.Coins(coins + amount);
}

// Pays two owners independently: the continue offer is closed first, then the respawn takes place.
// If one is not on screen, the other is still called.
void AdCalls::payRespawn() {
    payOwner<ContinueOffer>("run controller", "respawn",
                            [](ContinueOffer& o) { o.closeContinueOffer(); });
    payOwner<RespawnBudget>("car trigger handler", "respawn",
                            [](RespawnBudget& o) { o.renewAndRespawn(); });
}

void AdCalls::RewardUser() {
    struct Cash {
        std::string_view tag;
        int amount;
    };
    // In the order of the reward table; the cash tags sit between "test_drive" and "SaveMe".
    static constexpr Cash kCashBefore[] = {
        {"CASH 1000", 1000},   {"CASH 2000", 2000},   {"CASH 3000", 3000}, {"CASH 4000", 4000},
        {"CASH 5000", 5000},   {"CASH 6000", 6000},   {"CASH 2500", 2500}, {"CASH 15000", 15000},
        {"CASH 25000", 25000}, {"CASH 35000", 35000},
    };
    static constexpr Cash kCashAfter[] = {
        {"CASH 10000", 10000}, {"CASH 20000", 20000},   {"CASH 30000", 30000},
        {"CASH 40000", 40000}, {"CASH 100000", 100000}, {"CASH 50000", 50000},
    };
    sd::Engine& e = engine();
    // A copy, so a payout that starts another request and changes reward does not alter the
    // comparisons below.
    const std::string tag = reward;
    // Starts true so that the owner branches need not set it; the final else resets it and
    // searches. It means the tag is known, not that an owner was found to pay.
    bool matched = true;
    if (tag == "respawn") {
        payRespawn();
    } else if (tag == "Skip_Level") {
        payOwner<FailedPanelRewards>("levelfailed", tag,
                                     [](FailedPanelRewards& o) { o.level_skip(); });
    } else if (tag == "Double_Cash") {
        payOwner<FailedPanelRewards>("levelfailed", tag,
                                     [](FailedPanelRewards& o) { o.double_failed(); });
    } else if (tag == "Double Cash") {
        payOwner<CompletePanelRewards>("levelcomplete", tag,
                                       [](CompletePanelRewards& o) { o.double_cash(); });
    } else if (tag == "drift_double") {
        payOwner<DriftDoubleReward>("double_coins", tag,
                                    [](DriftDoubleReward& o) { o.drift_double(); });
    } else if (tag == "Mode3") {
        payOwner<ModeUnlockReward>("TK_LevelSelection", tag,
                                   [](ModeUnlockReward& o) { o.unlockMode(3); });
    } else if (tag == "test_drive") {
        payOwner<TestDriveReward>("garageset", tag, [](TestDriveReward& o) { o.testdrive1(); });
    } else {
        matched = false;
        // Tags are distinct across both tables, so at most one entry pays. "CASH 2500" matches the
        // seventh entry, adds 2500 coins and sets matched, which makes the later checks skip.
        for (const Cash& c : kCashBefore)
            if (tag == c.tag) addCoins(c.amount), matched = true;
        if (!matched && tag == "Rovaro_Vivuz") {
            e.prefs().setString(prefKey("UnlockedPlayer", 9), kPurchased);
            matched = true;
        }
        for (const Cash& c : kCashAfter)
            if (!matched && tag == c.tag) addCoins(c.amount), matched = true;
        // These two tags are known but pay nothing here; listeners of OnRewardCompleted still
        // receive them. Matching is exact, so "Double_Cash", "Double Cash" and "DOUBLE CASH" are
        // three different rewards.
        if (!matched) matched = tag == "SaveMe" || tag == "DOUBLE CASH";
    }
    // Cleared before the event is raised, so a request that a listener starts keeps its own
    // pending flag. An unknown tag leaves the flag as it was.
    if (matched) isreward = false;
    const std::string paid = reward;  // a listener may start the next request
    // Raised for unknown tags too, and also when the owner was not on screen, so a listener must
    // compare the tag itself.
    OnRewardCompleted.raise(paid);
}

// ---- Callbacks -------------------------------------------------------------------------------

void AdCalls::HandleUnifiedNativeAdLoaded(std::shared_ptr<sd::ads::UnifiedNativeAd> ad) {
    sd::logInfo("Unified native ad loaded.");
    // The ad is stored before the flag goes up, because update reads nativeAd as soon as it sees
    // the flag.
    nativeAd = std::move(ad);
    unifiedNativeAdLoaded = true;
}

void AdCalls::HandleOnAdClosed() { RequestInterstitial(); }
void AdCalls::HandleOnAdFailedToLoad(const std::string&) {}
// The network's own reward type and amount are ignored; the payout follows the tag that
// RewardVideo stored.
void AdCalls::HandleUserEarnedReward(const sd::ads::Reward&) { RewardUser(); }
void AdCalls::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }
void AdCalls::HandleRewardedAdFailedToLoad(const std::string&) {}

void AdCalls::OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) {
    if (result == ShowResult::Failed) {
        sd::logWarning("The ad did not finish due to an error.");
        return;
    }
    // Only a finished rewarded video pays. An interstitial of the same network that finishes
    // while a rewarded request is still pending (one that found no video to show) pays nothing.
    if (result == ShowResult::Finished && isreward && placementId == myPlacementId) {
        // Cleared before paying, so a repeated finish for the same video pays nothing, even when
        // RewardUser does not know the tag.
        isreward = false;
        RewardUser();
    }
}

// ---- Cross promotion -------------------------------------------------------------------------

void AdCalls::CloseCrossPromoWindow() {
    if (sd::GameObject* w = CrossAdsParent.get()) w->setActive(false);
}

void AdCalls::OpenCrossPromoLink(std::string link) {
    // The device opens http(s) addresses only and refuses anything else with a warning.
    engine().service<sd::Device>().openURL(link);
    // The window closes whether or not the device accepted the link.
    CloseCrossPromoWindow();
}
