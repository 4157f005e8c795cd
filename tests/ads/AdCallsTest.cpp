// The ad mediator: its single persistent copy, the validity checks, the interstitial call
// table, rewarded videos on both networks, the reward dispatch and its caught failures.
//
// The screens that own rewards (the continue offer, the result panels, the garage, ...) are
// played by small stand-ins that register themselves as the owners when they start, as the
// real owners do. This test program must therefore not link the libraries of the real owners.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "ads/AdCalls.h"
#include "ads/NativeAd.h"
#include "ads/RewardOwners.h"
#include "platform/ads/AdSimulation.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RawImage.h"
#include "state/TK_SaveData.h"

using namespace sd;
using namespace sd::ads;

namespace {

// Points at the running fixture's call list from SetUp to TearDown. It is null otherwise, and
// note() then drops what it is given.
std::vector<std::string>* journal = nullptr;
void note(std::string s) {
    if (journal) journal->push_back(std::move(s));
}

// ---- Stand-ins for the reward owners -----------------------------------------------------

// Each registers itself as its reward's owner when it starts, as the real owner does, and
// notes what the dispatch asked of it.
class Custom : public Behaviour, public ContinueOffer {
    SD_COMPONENT(Custom, Behaviour)
  public:
    void start() override { ContinueOffer::instance = this; }
    // RewardDispatchTable compares these notes as exact text, so a changed string here needs the
    // same change in its rows.
    void closeContinueOffer() override { note("Custom.closeContinueOffer"); }
    static void describe(Describe<Custom>&) {}
};
SD_REGISTER(Custom)

class GameTriggers : public Behaviour, public RespawnBudget {
    SD_COMPONENT(GameTriggers, Behaviour)
  public:
    void start() override { RespawnBudget::instance = this; }
    void renewAndRespawn() override { note("GameTriggers.renewAndRespawn"); }
    static void describe(Describe<GameTriggers>&) {}
};
SD_REGISTER(GameTriggers)

class levelfailed : public Behaviour, public FailedPanelRewards {
    SD_COMPONENT(levelfailed, Behaviour)
  public:
    void start() override { FailedPanelRewards::instance = this; }
    // One owner serves two tags: "Skip_Level" leads here and "Double_Cash" to double_failed.
    void level_skip() override { note("levelfailed.level_skip"); }
    void double_failed() override { note("levelfailed.double_failed"); }
    static void describe(Describe<levelfailed>&) {}
};
SD_REGISTER(levelfailed)

class levelcomplete : public Behaviour, public CompletePanelRewards {
    SD_COMPONENT(levelcomplete, Behaviour)
  public:
    void start() override { CompletePanelRewards::instance = this; }
    // Reached by "Double Cash" with a space; the spelling with an underscore goes to levelfailed.
    void double_cash() override { note("levelcomplete.double_cash"); }
    static void describe(Describe<levelcomplete>&) {}
};
SD_REGISTER(levelcomplete)

class double_coins : public Behaviour, public DriftDoubleReward {
    SD_COMPONENT(double_coins, Behaviour)
  public:
    void start() override { DriftDoubleReward::instance = this; }
    void drift_double() override { note("double_coins.drift_double"); }
    static void describe(Describe<double_coins>&) {}
};
SD_REGISTER(double_coins)

class TK_LevelSelection : public Behaviour, public ModeUnlockReward {
    SD_COMPONENT(TK_LevelSelection, Behaviour)
  public:
    void start() override { ModeUnlockReward::instance = this; }
    // The number is part of the note, so the table can check that "Mode3" arrives as 3.
    void unlockMode(int n) override { note(cat("TK_LevelSelection.unlockMode ", n)); }
    static void describe(Describe<TK_LevelSelection>&) {}
};
SD_REGISTER(TK_LevelSelection)

class garageset : public Behaviour, public TestDriveReward {
    SD_COMPONENT(garageset, Behaviour)
  public:
    void start() override { TestDriveReward::instance = this; }
    void testdrive1() override { note("garageset.testdrive1"); }
    static void describe(Describe<garageset>&) {}
};
SD_REGISTER(garageset)

// ---- Fixture -----------------------------------------------------------------------------

constexpr const char* kModernOs = "Android OS 12 / API-31";

// One engine per test, on a device that passes both the SDK check and the memory check. SetUp only
// registers the scenes and loads none, so a test can still change the device, the ad fill or
// configure before boot() creates the mediator.
class Mediator : public ::testing::Test {
  protected:
    // Has to stay the first member: the references below are initialised from its services, in
    // declaration order.
    Engine engine;
    Device& device = engine.service<Device>();
    AdSimulation& sim = engine.service<AdSimulation>();
    SecondaryAds& secondary = engine.service<SecondaryAds>();
    PrimaryAds& primary = engine.service<PrimaryAds>();
    Analytics& analytics = engine.service<Analytics>();
    std::vector<std::string> calls;
    // Runs on each mediator that addMediator makes, after the default ids are set, so a test's own
    // settings win. Assign it before the scene is loaded; left empty, it is skipped.
    std::function<void(AdCalls&)> configure;

    void SetUp() override {
        journal = &calls;
        device.setOperatingSystem(kModernOs);
        device.setSystemMemorySize(4096);
        engine.registerScene("Menu", [this](Scene& s) { addMediator(s); });
        engine.registerScene("Other", [this](Scene& s) {
            // This scene brings a mediator of its own with another interstitial unit, which makes
            // it the second copy when it is loaded after Menu.
            addMediator(s, "sd-other-interstitial");
            s.create("Marker");
        });
    }
    // Members are destroyed in reverse order, so calls goes before engine. Clearing the pointer
    // first keeps a note made while the engine shuts down from reaching a destroyed vector.
    void TearDown() override { journal = nullptr; }

    AdCalls& addMediator(Scene& s, std::string interstitialUnit = "unit-interstitial") {
        auto& ads = s.create("AdCalls").addComponent<AdCalls>();
        ads.UnityIdAndroid = "1234567";
        ads.Admob_Interstitial_Android = interstitialUnit;
        ads.Admob_Banner_Android1 = "unit-banner-1";
        ads.Admob_Banner_Android2 = "unit-banner-2";
        ads.Admob_Rewarded_Android = "unit-rewarded";
        ads.Admob_Native_Android = "unit-native";
        ads.Admob_Interstitial_IOS = "ios-interstitial";
        if (configure) configure(ads);
        return ads;
    }

    // Loads the menu with its mediator and lets start, initialisation and the first loads run.
    AdCalls& boot() {
        engine.loadScene("Menu");
        settle();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(AdCalls::instance);
        return *AdCalls::instance;
    }
    // Waits for a simulated load plus three frames for start, initialisation and callbacks. Loads
    // are counted in frames, whereas a full-screen ad on show is counted in seconds, see watch().
    void settle() { engine.runFrames(sim.loadFrames() + 3); }
    // Lets a shown full-screen ad run out and its callbacks arrive.
    void watch() { engine.runSeconds(sim.adSeconds() + 0.2); }
    // Reads the store itself and not TK_SaveData::Coins(), which would repair a negative balance
    // to 0 and so hide it from a check.
    int coins() { return engine.prefs().getInt("coins"); }
    // Names of the events recorded from index FIRST on. Take the index from events().size() before
    // the action of interest; later calls with the same index return the earlier events again.
    std::vector<std::string> eventsSince(size_t first) {
        std::vector<std::string> out;
        for (size_t i = first; i < analytics.events().size(); ++i)
            out.push_back(analytics.events()[i].name);
        return out;
    }
};

}  // namespace

// ---- One persistent mediator -------------------------------------------------------------

TEST_F(Mediator, TheFirstCopyPersistsAndLaterCopiesRemoveThemselves) {
    AdCalls& first = boot();
    // Living in the persistent scene is what carries the mediator over the scene change below.
    EXPECT_EQ(first.gameObject().scene(), &engine.persistentScene());
    ASSERT_TRUE(first.currentInterstitial());
    auto interstitial = first.currentInterstitial();
    EXPECT_TRUE(interstitial->isLoaded());
    // The baseline for the two later counts: a removed copy must neither leave a second listener
    // behind nor take this one with it.
    EXPECT_EQ(secondary.listenerCount(), 1u);

    engine.loadScene("Other");
    settle();
    // Shows that the second scene did load, so a single mediator is not just the result of a load
    // that never happened.
    EXPECT_TRUE(engine.find("Marker"));
    EXPECT_EQ(AdCalls::instance.get(), &first);
    EXPECT_EQ(engine.findObjectsOfType<AdCalls>().size(), 1u) << "the second copy removed itself";
    EXPECT_EQ(first.currentInterstitial(), interstitial) << "the first keeps its ads";
    EXPECT_TRUE(interstitial->isLoaded());
    EXPECT_EQ(secondary.listenerCount(), 1u);
    // Still one start per network after two scenes, so the second copy removed itself before
    // initialising either of them.
    EXPECT_EQ(secondary.initializeCalls(), 1);
    EXPECT_EQ(primary.initializeCalls(), 1);

    // A copy of the live mediator also removes itself without taking its listener along.
    engine.instantiate(first.gameObject());
    settle();
    EXPECT_EQ(engine.findObjectsOfType<AdCalls>().size(), 1u);
    EXPECT_EQ(secondary.listenerCount(), 1u);
    first.RewardVideo("CASH 1000");
    watch();
    // The wallet started empty. Had the instantiated copy removed the first one's listener, the
    // finished video would have left it at 0.
    EXPECT_EQ(coins(), 1000) << "the secondary video still pays through the first copy";
}

// With two banners configured, the first exists once boot() returns and the second only after a
// delay, so the state is checked before and after that wait.
TEST_F(Mediator, StartLoadsRewardedInterstitialAndBannersInOrder) {
    configure = [](AdCalls& a) {
        a.TwoBanners = true;
        a._bannerType = AdSizes::SmartBanner;
        a._bannerPosition1 = AdPosition::Top;
        a._bannerPosition2 = AdPosition::Bottom;
    };
    AdCalls& ads = boot();
    EXPECT_FALSE(ads.unityad);
    EXPECT_EQ(ads.placementId(), "rewardedVideo");
    EXPECT_TRUE(secondary.isInitialized());
    EXPECT_EQ(secondary.gameId(), "1234567");
    EXPECT_FALSE(secondary.testMode());
    // Fatal on purpose, since the next line dereferences the ad.
    ASSERT_TRUE(ads.currentRewardedAd());
    EXPECT_EQ(ads.currentRewardedAd()->unitId(), "unit-rewarded");
    EXPECT_EQ(ads.currentInterstitial()->unitId(), "unit-interstitial");
    ASSERT_TRUE(ads.banner1());
    EXPECT_TRUE(ads.banner1()->displayed());
    EXPECT_EQ(ads.banner1()->size(), AdSize::smartBanner());
    EXPECT_FALSE(ads.banner2()) << "the second banner comes 3 s later";
    engine.runSeconds(3.0);
    ASSERT_TRUE(ads.banner2());
    EXPECT_EQ(ads.banner2()->unitId(), "unit-banner-2");
    EXPECT_EQ(ads.banner2()->position(), AdPosition::Bottom);
    // The second banner has only just been requested at this point and needs the load time before
    // two banners count as shown.
    engine.runFrames(sim.loadFrames());
    EXPECT_EQ(sim.shown(Format::Banner), 2);

    // Takes both banners off the screen but keeps their objects, which the next two lines still
    // dereference.
    ads.RemoveBanner();
    EXPECT_FALSE(ads.banner1()->displayed());
    EXPECT_FALSE(ads.banner2()->displayed());
}

TEST_F(Mediator, TestAdsSwapEveryUnitIdBeforeAnyRequestAndStartTheSecondaryInTestMode) {
    configure = [](AdCalls& a) { a.TestAds = true; };
    AdCalls& ads = boot();
    // The swap overwrites the configured fields themselves, the iOS ones included although the
    // device reports Android. Each field is checked, so one left out of the swap shows up here.
    EXPECT_EQ(ads.Admob_Interstitial_Android, testUnits::kInterstitial);
    EXPECT_EQ(ads.Admob_Interstitial_IOS, testUnits::kInterstitial);
    EXPECT_EQ(ads.Admob_Banner_Android1, testUnits::kBanner);
    EXPECT_EQ(ads.Admob_Banner_Android2, testUnits::kBanner);
    EXPECT_EQ(ads.Admob_Banner_IOS, testUnits::kBanner);
    EXPECT_EQ(ads.Admob_Rewarded_Android, testUnits::kRewarded);
    EXPECT_EQ(ads.Admob_Rewarded_IOS, testUnits::kRewarded);
    EXPECT_EQ(ads.Admob_Native_Android, testUnits::kNative);
    EXPECT_EQ(ads.Admob_Native_IOS, testUnits::kNative);
    // The ads requested during start already carry the test ids, which shows that the swap came
    // before the requests.
    EXPECT_EQ(ads.currentInterstitial()->unitId(), testUnits::kInterstitial);
    EXPECT_EQ(ads.currentRewardedAd()->unitId(), testUnits::kRewarded);
    EXPECT_EQ(ads.banner1()->unitId(), testUnits::kBanner);
    EXPECT_TRUE(secondary.testMode());
}

// ---- Validity checks ---------------------------------------------------------------------

TEST(MediatorDevices, DeviceValidityMatrix) {
    // One device, the analytics events of its first frame, and whether each network has started
    // five frames later.
    struct Case {
        const char* os;
        int memoryMb;
        // In order: the SDK check, the memory check, and the SDK check again. A failed SDK check
        // skips the memory check, so an invalid SDK reports two events and a valid one three.
        std::vector<std::string> startEvents;
        // The secondary network needs both checks to pass, the primary one only the SDK check.
        // API-28 with 900 MB therefore gives false and true.
        bool secondaryStarts, primaryStarts;
    };
    // The rows sit on the limits. Android 8.1.0 needs 2048 MB to count as a valid SDK: 2047 fails
    // and 2048 passes, while 8.1.1 passes with 1536. For the memory check the limit is 1024 MB:
    // 1023 is an invalid device and 1024 a valid one. A bare "Android" without a version number
    // still passes the SDK check.
    const Case cases[] = {
        {"Android OS 8.1.0 / API-27 (OPM1.171019.011)",
         1536,
         {"InValid SDK", "InValid SDK"},
         false,
         false},
        {"Android OS 8.1.0 / API-27 (OPM1.171019.011)",
         3072,
         {"Valid SDK", "Valid Device", "Valid SDK"},
         true,
         true},
        {"Android OS 8.1.0", 2047, {"InValid SDK", "InValid SDK"}, false, false},
        {"Android OS 8.1.0", 2048, {"Valid SDK", "Valid Device", "Valid SDK"}, true, true},
        {"Android OS 8.1.1 / API-27", 1536, {"Valid SDK", "Valid Device", "Valid SDK"}, true, true},
        {"Android OS 9 / API-28", 900, {"Valid SDK", "InValid Device", "Valid SDK"}, false, true},
        {"Android OS 9 / API-28", 1023, {"Valid SDK", "InValid Device", "Valid SDK"}, false, true},
        {"Android OS 9 / API-28", 1024, {"Valid SDK", "Valid Device", "Valid SDK"}, true, true},
        {"Android", 512, {"Valid SDK", "InValid Device", "Valid SDK"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cat(c.os, " with ", c.memoryMb, " MB"));
        // A new engine for each row, so no events or started networks carry over from the row
        // before.
        Engine e;
        e.service<Device>().setOperatingSystem(c.os);
        e.service<Device>().setSystemMemorySize(c.memoryMb);
        e.emptyScene().create("AdCalls").addComponent<AdCalls>();
        // The checks report within the first frame. The networks get five more frames below before
        // their state is read.
        e.frame();
        std::vector<std::string> names;
        for (auto& ev : e.service<Analytics>().events()) names.push_back(ev.name);
        EXPECT_EQ(names, c.startEvents);
        e.runFrames(5);
        EXPECT_EQ(e.service<SecondaryAds>().isInitialized(), c.secondaryStarts);
        EXPECT_EQ(e.service<PrimaryAds>().initialized(), c.primaryStarts);
    }
}

TEST_F(Mediator, AnInvalidSdkGetsNoAdsAndRewardedRequestsPayAtOnce) {
    device.setOperatingSystem("Android OS 8.1.0 / API-27");
    device.setSystemMemorySize(1536);
    // A balance other than 0 shows that the reward is added and does not replace it: 50 + 1000 =
    // 1050.
    engine.prefs().setInt("coins", 50);
    AdCalls& ads = boot();
    EXPECT_FALSE(ads.currentInterstitial());
    EXPECT_FALSE(ads.currentRewardedAd());
    ads.RewardVideo("CASH 1000");
    // Nothing runs between the request and this line, so the payment has to happen inside
    // RewardVideo itself.
    EXPECT_EQ(coins(), 1050);
    EXPECT_FALSE(AdCalls::isadactivated());
    EXPECT_FALSE(ads.isreward);
    // Both calls run here without an interstitial object, and must get through without showing or
    // requesting one.
    ads.Admob_Unity();
    ads.Unity_Admob();
    settle();
    EXPECT_EQ(sim.shown(Format::Interstitial), 0);
    EXPECT_EQ(sim.shown(Format::Banner), 0);
}

TEST_F(Mediator, ALowMemoryDeviceUsesThePrimaryNetworkOnly) {
    device.setOperatingSystem("Android OS 9 / API-28");
    device.setSystemMemorySize(900);
    // Set before boot(), so the rewarded ad requested during start gets no fill and the first
    // RewardVideo below finds nothing to show.
    sim.setFill(Network::Primary, Format::Rewarded, false);
    AdCalls& ads = boot();
    EXPECT_FALSE(secondary.isInitialized());

    ads.Unity_Admob();
    // Unity_Admob tries the secondary network first on a valid device; on this one it goes to the
    // primary.
    EXPECT_EQ(sim.shown(Network::Primary, Format::Interstitial), 1);
    watch();

    // Kept so that a reload can be recognised by the different ad object.
    auto before = ads.currentRewardedAd();
    ads.RewardVideo("CASH 2000");
    EXPECT_FALSE(AdCalls::isadactivated());
    EXPECT_NE(ads.currentRewardedAd(), before) << "a missing rewarded ad starts a reload";
    sim.setFill(Network::Primary, Format::Rewarded, true);
    // With fill back on, this wait lets the rewarded ad load, and the same request can then show
    // it.
    settle();
    ASSERT_TRUE(ads.currentRewardedAd()->isLoaded());
    ads.RewardVideo("CASH 2000");
    EXPECT_TRUE(AdCalls::isadactivated());
    EXPECT_EQ(sim.shown(Network::Primary, Format::Rewarded), 1);
    EXPECT_EQ(sim.shown(Network::Secondary, Format::Rewarded), 0);
    watch();
    // Two requests but one payment: the first found no ad and paid nothing, neither then nor
    // later.
    EXPECT_EQ(coins(), 2000);
}

TEST_F(Mediator, EveryCheckReportsEachTimeItRuns) {
    AdCalls& ads = boot();
    // Start has already reported its own checks; only events from this index on belong to the
    // calls below.
    const size_t first = analytics.events().size();
    ads.Admob_Unity();  // primary interstitial loaded: shown
    EXPECT_EQ(eventsSince(first), (std::vector<std::string>{"Valid SDK", "Valid Device"}));
    watch();  // its close requests a new one, which checks again
    // The list still begins at the same index. Its third entry is the SDK check made for the
    // replacement ad, which runs no memory check.
    EXPECT_EQ(eventsSince(first),
              (std::vector<std::string>{"Valid SDK", "Valid Device", "Valid SDK"}));
}

// ---- Interstitial calls ------------------------------------------------------------------

TEST(MediatorDevices, InterstitialCallTable) {
    // The values index names[] below, so both lists have to keep the same order.
    enum Call { kCallAdmob, kAdmobUnity, kUnityAdmob, kUnityInterstitial, kUnityInterstitial1 };
    struct Case {
        // The call and the three flags after it set up the row; the remaining fields are what that
        // one call must leave behind.
        Call call;
        bool deviceValid, primaryLoaded, secondaryReady;
        int primaryShown, secondaryShown;
        // newPrimaryRequested means that currentInterstitial() is another object after the call;
        // unityad is the mediator's flag at that point.
        bool newPrimaryRequested, unityad;
    };
    // CallAdmob uses the primary network only. Admob_Unity falls back to the secondary and
    // Unity_Admob to the primary. On a valid device the two UnityInterstitial calls use the
    // secondary alone, with no fallback and no request; on a low-memory one they use the primary.
    // Where the primary is tried and not loaded, a new ad is requested, even if the secondary then
    // shows one. UnityInterstitial1 differs from UnityInterstitial in one point: it sets unityad
    // when an ad was shown, on either network.
    const Case cases[] = {
        {kCallAdmob, true, true, true, 1, 0, false, false},
        {kCallAdmob, true, false, true, 0, 0, true, false},
        {kCallAdmob, false, false, false, 0, 0, true, false},
        {kAdmobUnity, true, true, true, 1, 0, false, false},
        {kAdmobUnity, true, false, true, 0, 1, true, false},
        {kAdmobUnity, true, false, false, 0, 0, true, false},
        {kAdmobUnity, false, true, false, 1, 0, false, false},
        {kAdmobUnity, false, false, false, 0, 0, true, false},
        {kUnityAdmob, true, true, true, 0, 1, false, false},
        {kUnityAdmob, true, true, false, 1, 0, false, false},
        {kUnityAdmob, true, false, false, 0, 0, true, false},
        {kUnityAdmob, false, true, false, 1, 0, false, false},
        {kUnityInterstitial, true, true, true, 0, 1, false, false},
        {kUnityInterstitial, true, true, false, 0, 0, false, false},
        {kUnityInterstitial, false, true, false, 1, 0, false, false},
        {kUnityInterstitial, false, false, false, 0, 0, true, false},
        {kUnityInterstitial1, true, true, true, 0, 1, false, true},
        {kUnityInterstitial1, true, true, false, 0, 0, false, false},
        {kUnityInterstitial1, false, true, false, 1, 0, false, true},
        {kUnityInterstitial1, false, false, false, 0, 0, true, false},
    };
    // Operation names for callOperation, in the order of Call.
    const char* names[] = {"CallAdmob", "Admob_Unity", "Unity_Admob", "UnityInterstitial",
                           "UnityInterstitial1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(cat(names[c.call], c.deviceValid ? " valid" : " low-memory",
                         c.primaryLoaded ? ", primary loaded" : "",
                         c.secondaryReady ? ", secondary ready" : ""));
        Engine e;
        e.service<Device>().setOperatingSystem(kModernOs);
        // 4096 and 900 MB lie on either side of the 1024 MB limit. The OS passes the SDK check
        // both times, so the rows differ in the memory check only.
        e.service<Device>().setSystemMemorySize(c.deviceValid ? 4096 : 900);
        auto& s = e.service<AdSimulation>();
        // Fill is set before the mediator is added, because it requests its first interstitial
        // while it starts.
        s.setFill(Network::Primary, Format::Interstitial, c.primaryLoaded);
        s.setFill(Network::Secondary, Format::Interstitial, c.secondaryReady);
        auto& ads = e.emptyScene().create("AdCalls").addComponent<AdCalls>();
        e.runFrames(s.loadFrames() + 3);
        // An ad object exists even when its load got no fill, so comparing it with the one after
        // the call works for each row.
        auto before = ads.currentInterstitial();
        ASSERT_TRUE(before);
        e.callOperation(ads, names[c.call]);
        EXPECT_EQ(s.shown(Network::Primary, Format::Interstitial), c.primaryShown);
        EXPECT_EQ(s.shown(Network::Secondary, Format::Interstitial), c.secondaryShown);
        EXPECT_EQ(ads.currentInterstitial() != before, c.newPrimaryRequested);
        EXPECT_EQ(ads.unityad, c.unityad);
        // No time has passed since the call, so an ad that was shown must still be on the screen.
        EXPECT_EQ(s.showing().has_value(), c.primaryShown + c.secondaryShown > 0);
    }
}

TEST_F(Mediator, AClosedInterstitialIsReplacedByAFreshLoad) {
    AdCalls& ads = boot();
    auto shown = ads.currentInterstitial();
    ads.CallAdmob();
    // The game is suspended while the ad is up; watch() lets the ad end.
    EXPECT_TRUE(engine.service<AdSimulation>().suspendsGame());
    watch();
    // The replacement is requested when the ad closes, but it still needs its load time before it
    // counts as loaded.
    ASSERT_NE(ads.currentInterstitial(), shown);
    settle();
    EXPECT_TRUE(ads.currentInterstitial()->isLoaded());
}

TEST_F(Mediator, CrossPromoModeShowsNoInterstitialsAndPaysRewardsAtOnce) {
    // Must be set through configure, so that the flag is in place when the mediator starts.
    configure = [](AdCalls& a) { a.CheckCrossPromo = true; };
    AdCalls& ads = boot();
    auto before = ads.currentInterstitial();
    for (const char* op :
         {"CallAdmob", "Admob_Unity", "Unity_Admob", "UnityInterstitial", "UnityInterstitial1"})
        engine.callOperation(ads, op);
    EXPECT_EQ(sim.shown(Format::Interstitial), 0);
    EXPECT_EQ(ads.currentInterstitial(), before) << "nothing requested either";
    ads.RewardVideo("CASH 5000");
    // Read without a watch() in between, since the reward is paid inside the call and no video
    // runs.
    EXPECT_EQ(coins(), 5000);
    EXPECT_FALSE(AdCalls::isadactivated());
    EXPECT_FALSE(sim.showing());
}

// ---- Rewarded videos ---------------------------------------------------------------------

TEST_F(Mediator, SecondaryVideoPaysOnlyWhenFinished) {
    struct Case {
        ShowResult result;
        int coinsAfter;
        // Only a finished video clears isreward. After a skipped or failed one the request remains
        // pending, which is why the flag is expected to be true in those rows.
        bool isrewardAfter;
        bool warned;
    };
    const Case cases[] = {
        {ShowResult::Finished, 1000, false, false},
        {ShowResult::Skipped, 0, true, false},
        {ShowResult::Failed, 0, true, true},
    };
    AdCalls& ads = boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.result));
        // One mediator serves all rows, so the wallet is emptied here and settle() then gives the
        // next secondary video time to become ready.
        engine.prefs().setInt("coins", 0);
        settle();
        ASSERT_TRUE(secondary.isReady("rewardedVideo"));
        // A new capture for each row, so the failure warning of one row cannot count for another.
        LogCapture log;
        // Has to come before the request, because it decides how the video started by it will end.
        sim.setNextResult(Network::Secondary, c.result);
        ads.RewardVideo("CASH 1000");
        EXPECT_TRUE(AdCalls::isadactivated());
        EXPECT_TRUE(ads.isreward);
        watch();
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(ads.isreward, c.isrewardAfter);
        EXPECT_EQ(log.contains("The ad did not finish due to an error."), c.warned);
    }
    // The primary video is only a fallback, and a secondary one was ready in all three rows.
    EXPECT_EQ(sim.shown(Network::Primary, Format::Rewarded), 0);
}

TEST_F(Mediator, AFinishedSecondaryInterstitialPaysNoPendingReward) {
    // With these three fills off, the secondary interstitial is the only full-screen ad left to
    // show, so a payment could come from nowhere else.
    sim.setFill(Network::Secondary, Format::Rewarded, false);
    sim.setFill(Network::Primary, Format::Rewarded, false);
    sim.setFill(Network::Primary, Format::Interstitial, false);
    AdCalls& ads = boot();
    std::vector<std::string> raised;
    auto token = AdCalls::add_OnRewardCompleted([&](const std::string& t) { raised.push_back(t); });
    ads.RewardVideo("CASH 1000");  // no video anywhere: the request stays pending
    ASSERT_FALSE(AdCalls::isadactivated());
    ASSERT_TRUE(ads.isreward);
    ads.Unity_Admob();
    // Fatal, because without this interstitial the checks below would pass with nothing having
    // finished.
    ASSERT_EQ(sim.shown(Network::Secondary, Format::Interstitial), 1);
    watch();
    // The interstitial runs to its end on the secondary network while "CASH 1000" is pending. Only
    // a rewarded video may pay that tag, so the wallet stays at 0.
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(ads.isreward) << "still pending for a rewarded video";
    // The listener refers to the local vector and so must be gone before the test returns.
    AdCalls::remove_OnRewardCompleted(token);
}

TEST_F(Mediator, PrimaryVideoIsTheFallbackAndPaysTheLatestTag) {
    // Leaves only the primary network with a rewarded video, on a device where the secondary one
    // would be tried first.
    sim.setFill(Network::Secondary, Format::Rewarded, false);
    AdCalls& ads = boot();
    auto shown = ads.currentRewardedAd();
    ads.RewardVideo("CASH 2500");
    EXPECT_TRUE(AdCalls::isadactivated());
    EXPECT_EQ(sim.shown(Network::Primary, Format::Rewarded), 1);
    watch();
    EXPECT_EQ(coins(), 2500);
    EXPECT_NE(ads.currentRewardedAd(), shown) << "a closed rewarded ad is reloaded";

    // Skipped: the ad closes without the earned-reward callback.
    settle();
    // Applies to the reloaded primary ad, which settle() has just given time to load.
    sim.setNextResult(Network::Primary, ShowResult::Skipped);
    ads.RewardVideo("CASH 2500");
    watch();
    // Still the 2500 from the first video; a payment for the skipped one would make it 5000.
    EXPECT_EQ(coins(), 2500);
}

TEST_F(Mediator, WithNoVideoAnywhereNothingShowsAndNothingIsRequested) {
    sim.setFill(Network::Secondary, Format::Rewarded, false);
    sim.setFill(Network::Primary, Format::Rewarded, false);
    AdCalls& ads = boot();
    auto before = ads.currentRewardedAd();
    ads.RewardVideo("respawn");
    EXPECT_FALSE(AdCalls::isadactivated());
    EXPECT_TRUE(ads.isreward);
    // The tag is kept with the pending flag although no video started.
    EXPECT_EQ(ads.pendingReward(), "respawn");
    // On this valid device a missing rewarded ad starts no reload, unlike on the low-memory device
    // above.
    EXPECT_EQ(ads.currentRewardedAd(), before);
}

TEST_F(Mediator, AnUnhandledTagPaysNothingButRaisesTheEvent) {
    AdCalls& ads = boot();
    std::vector<std::string> raised;
    auto token = AdCalls::add_OnRewardCompleted([&](const std::string& t) { raised.push_back(t); });
    engine.prefs().setInt("coins", 10);
    ads.RewardVideo("cars");
    watch();
    // The event carries the tag even though the dispatch pays nothing for it, so a listener can
    // still act on it.
    EXPECT_EQ(raised, std::vector<std::string>{"cars"});
    EXPECT_EQ(coins(), 10);
    AdCalls::remove_OnRewardCompleted(token);
}

// ---- The reward dispatch -----------------------------------------------------------------

TEST_F(Mediator, RewardDispatchTable) {
    configure = [](AdCalls& a) { a.CheckCrossPromo = true; };  // pays at once, no video
    // boot() is not used here because it loads Menu, which has no reward owners. This scene places
    // one of each next to the mediator.
    engine.registerScene("Owners", [this](Scene& s) {
        addMediator(s);
        s.create("Custom").addComponent<Custom>();
        s.create("Car").addComponent<GameTriggers>();
        s.create("Failed").addComponent<levelfailed>();
        s.create("Complete").addComponent<levelcomplete>();
        s.create("Drift").addComponent<double_coins>();
        s.create("Levels").addComponent<TK_LevelSelection>();
        s.create("Garage").addComponent<garageset>();
    });
    engine.loadScene("Owners");
    settle();
    AdCalls& ads = *AdCalls::instance;
    std::vector<std::string> raised;
    auto token = AdCalls::add_OnRewardCompleted([&](const std::string& t) { raised.push_back(t); });

    // One tag and its whole effect: the owners reached, the coins added, and whether the dispatch
    // knows the tag.
    struct Case {
        std::string tag;
        std::vector<std::string> calls;  // operations reached on the owners
        int coinsAdded = 0;
        // A known tag clears isreward even when it adds no coins and reaches no owner, as "SaveMe"
        // does; an unknown one leaves it set.
        bool handled = true;
    };
    // Tags match exactly, letter case and separators included. "Double_Cash" reaches levelfailed,
    // "Double Cash" reaches levelcomplete, "DOUBLE CASH" is known but has no effect here, and
    // "doublecash" is unknown. In the same way "Mode3" unlocks a mode while "Mode4" does not, and
    // "cash 1000" in small letters pays nothing.
    const std::vector<Case> cases = {
        {"respawn", {"Custom.closeContinueOffer", "GameTriggers.renewAndRespawn"}},
        {"Skip_Level", {"levelfailed.level_skip"}},
        {"Double_Cash", {"levelfailed.double_failed"}},
        {"Double Cash", {"levelcomplete.double_cash"}},
        {"drift_double", {"double_coins.drift_double"}},
        {"Mode3", {"TK_LevelSelection.unlockMode 3"}},
        {"test_drive", {"garageset.testdrive1"}},
        {"CASH 1000", {}, 1000},
        {"CASH 2000", {}, 2000},
        {"CASH 3000", {}, 3000},
        {"CASH 4000", {}, 4000},
        {"CASH 5000", {}, 5000},
        {"CASH 6000", {}, 6000},
        {"CASH 2500", {}, 2500},
        {"CASH 15000", {}, 15000},
        {"CASH 25000", {}, 25000},
        {"CASH 35000", {}, 35000},
        {"Rovaro_Vivuz", {}},
        {"CASH 10000", {}, 10000},
        {"CASH 20000", {}, 20000},
        {"CASH 30000", {}, 30000},
        {"CASH 40000", {}, 40000},
        {"CASH 100000", {}, 100000},
        {"CASH 50000", {}, 50000},
        {"SaveMe", {}},
        {"DOUBLE CASH", {}},
        // Requested by screens, not paid by the table.
        {"cars", {}, 0, false},
        {"color", {}, 0, false},
        {"doublecash", {}, 0, false},
        {"", {}, 0, false},
        {"2xReward", {}, 0, false},
        {"buyWithWatchVideo", {}, 0, false},
        {"Mode4", {}, 0, false},
        {"police", {}, 0, false},
        {"cash", {}, 0, false},
        {"cash 1000", {}, 0, false},
    };
    int cashEvents = 0;
    // Counts writes of "coins" made through the facade, since a direct write to the store raises
    // no event.
    auto cashToken = TK_SaveData::add_allCashUpdate([&] { ++cashEvents; });
    for (const Case& c : cases) {
        SCOPED_TRACE("tag \"" + c.tag + "\"");
        calls.clear();
        raised.clear();
        cashEvents = 0;
        // Written straight to the store, so the reset itself is not counted as a cash event. From
        // 100, the tag "CASH 2500" has to end at 2600.
        engine.prefs().setInt("coins", 100);
        // Removed for each row, so a "Purchased" found below can only come from that row's own
        // tag.
        engine.prefs().deleteKey("UnlockedPlayer9");

        ads.RewardVideo(c.tag);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(coins(), 100 + c.coinsAdded);
        // A paying tag writes the wallet once, in a single step; the others raise no cash event.
        EXPECT_EQ(cashEvents, c.coinsAdded ? 1 : 0);
        EXPECT_EQ(ads.isreward, !c.handled);
        // Raised exactly once for each tag, known or not.
        EXPECT_EQ(raised, std::vector<std::string>{c.tag});
        // "Rovaro_Vivuz" marks car 9 as owned. The spelling matters, because isPurchased accepts
        // only this exact value.
        EXPECT_EQ(engine.prefs().getString("UnlockedPlayer9"),
                  c.tag == "Rovaro_Vivuz" ? "Purchased" : "");
    }
    TK_SaveData::remove_allCashUpdate(cashToken);
    AdCalls::remove_OnRewardCompleted(token);
}

TEST_F(Mediator, RewardsWhoseOwnerIsNotOnScreenAreSkippedWithAWarning) {
    configure = [](AdCalls& a) { a.CheckCrossPromo = true; };
    // The Menu scene holds the mediator alone, so none of the rewards below has an owner to go to.
    AdCalls& ads = boot();
    std::vector<std::string> raised;
    auto token = AdCalls::add_OnRewardCompleted([&](const std::string& t) { raised.push_back(t); });
    for (const char* tag : {"respawn", "Skip_Level", "Double_Cash", "Double Cash", "drift_double",
                            "Mode3", "test_drive"}) {
        SCOPED_TRACE(tag);
        LogCapture log;
        raised.clear();
        ads.RewardVideo(tag);
        EXPECT_TRUE(log.contains("AdCalls: no "));
        // A missing owner still counts as handled: the request is cleared and not kept for an
        // owner that appears later.
        EXPECT_FALSE(ads.isreward);
        EXPECT_EQ(raised, std::vector<std::string>{tag});
    }
    AdCalls::remove_OnRewardCompleted(token);
}

TEST_F(Mediator, CashThatWouldOverflowTheWalletIsCapped) {
    configure = [](AdCalls& a) { a.CheckCrossPromo = true; };
    AdCalls& ads = boot();
    // Leaves room for 10 more coins. Adding 100000 would overflow int, so the payment stops at
    // INT_MAX and logs a warning.
    engine.prefs().setInt("coins", INT_MAX - 10);
    LogCapture log;
    ads.RewardVideo("CASH 100000");
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_TRUE(log.contains("does not fit"));
    // The exact fit: the full 100000 can be added and the sum is INT_MAX itself.
    engine.prefs().setInt("coins", INT_MAX - 100000);
    ads.RewardVideo("CASH 100000");
    EXPECT_EQ(coins(), INT_MAX);
}

// ---- Failures ----------------------------------------------------------------------------

TEST_F(Mediator, NetworkErrorsAreCaughtReportedAndLogged) {
    // A request, the network call inside it that is made to fail, and the event it must report.
    struct Case {
        const char* operation;  // the network call that fails
        std::function<void(AdCalls&)> request;
        // The full event name: a fixed text for the operation followed directly by the error
        // message, here "network down".
        std::string event;
        bool rewarded = false;  // a rewarded request: no video started, so the flag stays clear
    };
    // The names are compared letter by letter. The banner text has no space before the message,
    // and UnityInterstitial1 reports under the name of UnityInterstitial.
    const std::vector<Case> cases = {
        {"primary.banner.destroy", [](AdCalls& a) { a.RemoveBanner(); },
         "remove bannernetwork down"},
        {"primary.interstitial.isLoaded", [](AdCalls& a) { a.CallAdmob(); },
         "Call Admob Func network down"},
        {"primary.interstitial.show", [](AdCalls& a) { a.Admob_Unity(); },
         "Admob_Unity network down"},
        {"secondary.isReady", [](AdCalls& a) { a.Unity_Admob(); }, "Unity_Admob network down"},
        {"secondary.show", [](AdCalls& a) { a.UnityInterstitial(); },
         "UnityInterstitial network down"},
        {"secondary.show", [](AdCalls& a) { a.UnityInterstitial1(); },
         "UnityInterstitial network down"},
        {"secondary.isReady", [](AdCalls& a) { a.RewardVideo("CASH 1000"); },
         "RewardVideo network down", true},
        {"secondary.show", [](AdCalls& a) { a.RewardVideo("CASH 1000"); },
         "RewardVideo network down", true},
        {"primary.rewarded.show",
         [this](AdCalls& a) {
             // The secondary fill is off for this one request only, so that it falls through to
             // the primary video whose show is set to fail.
             sim.setFill(Network::Secondary, Format::Rewarded, false);
             a.RewardVideo("CASH 1000");
             sim.setFill(Network::Secondary, Format::Rewarded, true);
         },
         "RewardVideo network down", true},
    };
    AdCalls& ads = boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(cat(c.operation, " -> ", c.event));
        // Gives ads that the previous row used up or replaced the time to load again.
        settle();
        ASSERT_FALSE(sim.showing());
        LogCapture log;
        // Counted against the value before the call, because several rows share an event name:
        // RewardVideo has three and UnityInterstitial two.
        const size_t before = analytics.count(c.event);
        // Armed only after settle(), so the failure hits the request of this row and not a load
        // still running from the one before.
        sim.failNextCall(c.operation, "network down");
        c.request(ads);
        if (c.rewarded) {
            EXPECT_FALSE(AdCalls::isadactivated()) << "a failed show started no video";
        }
        EXPECT_EQ(analytics.count(c.event), before + 1);
        EXPECT_TRUE(log.contains(c.event));
        watch();  // the game goes on
        // A show that failed must not leave the game suspended as if an ad were on the screen.
        EXPECT_FALSE(engine.suspended());
    }
    EXPECT_EQ(coins(), 0) << "a failed show pays nothing";
}

// ---- Native ad slot and cross promotion --------------------------------------------------

TEST_F(Mediator, ALoadedNativeAdIsPlacedInTheSlotByTheFrameStep) {
    AdCalls& ads = boot();
    auto& slot = engine.activeScene()->create("NativeSlot");
    auto& image = slot.addComponent<RawImage>();
    // Black here and the inactive label below are the opposite of the expected result, so the
    // later checks cannot pass without the ad being placed.
    image.color = Color::black();
    auto& label = engine.activeScene()->create("AdsText", slot);
    label.setActive(false);
    auto& marker = slot.addComponent<NativeAd>();
    marker.AdsText = Ref<GameObject>(label);
    marker.setEnabled(false);  // the slot is handed over by hand below
    // Hands the slot to the mediator, which is the part the disabled marker would otherwise play.
    ads.RawImg = Ref<GameObject>(slot);

    LogCapture log;
    ads.RequestNativeAd();
    // No spare frames this time: the ad has to be in its slot by the time the load completes.
    engine.runFrames(sim.loadFrames());
    EXPECT_TRUE(log.contains("Unified native ad loaded."));
    ASSERT_TRUE(image.texture);
    EXPECT_EQ(image.color, Color::white());
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(sim.shown(Format::Native), 1);
}

TEST_F(Mediator, ANativeAdWithoutASlotIsDroppedQuietly) {
    AdCalls& ads = boot();
    // RawImg was never set, so the loaded ad has nowhere to go.
    ads.RequestNativeAd();
    // One frame more than the load takes, so the frame step gets to handle the loaded ad.
    EXPECT_NO_FATAL_FAILURE(engine.runFrames(sim.loadFrames() + 1));
}

TEST_F(Mediator, CrossPromoLinksOpenOnlyWebAddressesAndCloseTheWindow) {
    AdCalls& ads = boot();
    // One web address and one link with another scheme. The window closes for both, but only the
    // first may be opened.
    for (const char* link : {"https://example.org/game", "javascript:alert(1)"}) {
        // A new window for each link, because the first one is already inactive after its own
        // call.
        auto& window = engine.activeScene()->create("CrossPromo");
        ads.CrossAdsParent = Ref<GameObject>(window);
        ads.OpenCrossPromoLink(link);
        EXPECT_FALSE(window.activeSelf()) << link;
    }
    // Compares the whole list, so the second link must not appear in it at all.
    EXPECT_EQ(device.openedAddresses(), std::vector<std::string>{"https://example.org/game"});
}
