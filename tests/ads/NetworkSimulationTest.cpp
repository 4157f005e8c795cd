// The simulated ad networks: loads, fill, shows that cover the game, results, failing calls
// and the settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/AdScript.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/PrimaryAds.h"
#include "platform/ads/SecondaryAds.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;
using namespace sd::ads;

namespace {

// Counts its updates so a test can tell whether components ran; the secondary network test also
// uses one as the owner of a listener.
class Ticker : public Behaviour {
    SD_COMPONENT(Ticker, Behaviour)
  public:
    int updates = 0;
    static void describe(Describe<Ticker>&) {}
    void update() override { ++updates; }
};
SD_REGISTER(Ticker)

class Networks : public ::testing::Test {
  protected:
    // Must stay declared before sim, which is bound to a service of this engine while the members
    // are initialised in order.
    Engine engine;
    AdSimulation& sim = engine.service<AdSimulation>();
    // Callbacks append here as they arrive, so comparing the whole vector checks their order and
    // number as well as their text.
    std::vector<std::string> calls;
    void note(std::string s) { calls.push_back(std::move(s)); }
    void frames(int n) { engine.runFrames(n); }
};

}  // namespace

TEST_F(Networks, InterstitialLoadsAfterTheLoadTimeAndCoversTheGameWhileShown) {
    auto& ticker = engine.emptyScene().create("T").addComponent<Ticker>();
    auto ad = InterstitialAd::create(engine, "unit");
    ad->onAdLoaded = [&] { note("loaded"); };
    ad->onAdClosed = [&] { note("closed"); };
    ad->loadAd(AdRequest{});
    // Stops one frame short of the load time, so the next single frame pins down exactly when the
    // ad becomes loaded.
    frames(sim.loadFrames() - 1);
    EXPECT_FALSE(ad->isLoaded());
    frames(1);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(calls, std::vector<std::string>{"loaded"});

    ad->show();
    EXPECT_EQ(sim.shown(Format::Interstitial), 1);
    // Both counters are read after show(), so any later change would mean that the game ran under
    // the ad.
    const int updatesBefore = ticker.updates;
    const long frameBefore = engine.time().frameCount;
    // Stops half a second before the ad ends; the further 1.0 s below then carries on to half a
    // second past the end.
    engine.runSeconds(sim.adSeconds() - 0.5);
    EXPECT_TRUE(engine.suspended());
    EXPECT_EQ(ticker.updates, updatesBefore) << "no component runs while the ad is up";
    EXPECT_EQ(engine.time().frameCount, frameBefore);
    EXPECT_EQ(calls.size(), 1u) << "closed only arrives once the ad is down";
    engine.runSeconds(1.0);
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial is spent";
}

TEST_F(Networks, NoFillFailsTheLoadAndUnloadedShowsFail) {
    // Fill is set per network and format, and has to be off before the load is answered for the
    // load to fail.
    sim.setFill(Network::Primary, Format::Interstitial, false);
    auto ad = InterstitialAd::create(engine, "unit");
    ad->onAdFailedToLoad = [&](const std::string& m) { note("failed: " + m); };
    ad->onAdFailedToShow = [&](const std::string&) { note("not shown"); };
    ad->loadAd(AdRequest{});
    frames(sim.loadFrames());
    // The ad never loaded, so this show reports through onAdFailedToShow and neither covers the
    // game nor raises the shown count.
    ad->show();
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed: No fill.", "not shown"}));
    EXPECT_FALSE(sim.showing());
    EXPECT_EQ(sim.shown(Format::Interstitial), 0);
}

TEST_F(Networks, RewardedAdEndsByTheNextResult) {
    // One way a rewarded ad can end: the result armed for the next show, if any, the callbacks
    // expected in order, and whether the ad covers the game right after show().
    struct Case {
        std::optional<ShowResult> next;
        std::vector<std::string> expected;
        bool covers;
    };
    // With nothing armed the ad finishes and pays, the same as an explicit Finished. Skipped opens
    // and closes without the reward, and Failed never opens, so it has no closed callback either.
    const Case cases[] = {
        {std::nullopt, {"opening", "earned 1 coins", "closed"}, true},
        {ShowResult::Finished, {"opening", "earned 1 coins", "closed"}, true},
        {ShowResult::Skipped, {"opening", "closed"}, true},
        {ShowResult::Failed, {"not shown"}, false},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty record and a new ad object, so nothing carries over from
        // the previous result.
        calls.clear();
        auto ad = RewardedAd::create(engine, "unit");
        ad->onAdOpening = [&] { note("opening"); };
        ad->onUserEarnedReward = [&](const Reward& r) {
            note(cat("earned ", r.amount, " ", r.type));
        };
        ad->onAdClosed = [&] { note("closed"); };
        ad->onAdFailedToShow = [&](const std::string&) { note("not shown"); };
        ad->loadAd(AdRequest{});
        frames(sim.loadFrames());
        ASSERT_TRUE(ad->isLoaded());
        // Left unset for the first case, which therefore exercises the default result.
        if (c.next) sim.setNextResult(Network::Primary, *c.next);
        ad->show();
        EXPECT_EQ(sim.showing().has_value(), c.covers);
        // The extra 0.1 s carries the run past the end of the ad, so the closing callbacks have
        // arrived before the comparison.
        engine.runSeconds(sim.adSeconds() + 0.1);
        EXPECT_EQ(calls, c.expected) << (c.next ? toString(*c.next) : "default");
    }
    // Three of the four cases covered the game; the failed show is not counted.
    EXPECT_EQ(sim.shown(Format::Rewarded), 3);
}

TEST_F(Networks, SkippingARewardedVideoPaysNothing) {
    auto ad = RewardedAd::create(engine, "unit");
    ad->onUserEarnedReward = [&](const Reward&) { note("earned"); };
    ad->onAdClosed = [&] { note("closed"); };
    ad->loadAd(AdRequest{});
    frames(sim.loadFrames());
    ad->show();
    frames(2);
    // Ends the ad early and returns true because one is up. The closing callback is expected after
    // one more frame, without the reward before it.
    EXPECT_TRUE(sim.skip());
    frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

TEST_F(Networks, CallbacksStopWithTheAdObject) {
    auto ad = InterstitialAd::create(engine, "unit");
    ad->onAdLoaded = [&] { note("loaded"); };
    ad->loadAd(AdRequest{});
    // Drops the last reference while the load is still pending. Running one frame past the load
    // time then shows that the late answer does not reach the callback.
    ad.reset();
    frames(sim.loadFrames() + 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Networks, BannersAndNativeAdsCountWhenDisplayed) {
    auto banner = BannerView::create(engine, "b", AdSize::smartBanner(), AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    // Declared outside the block so the ad outlives the loader that delivers it.
    std::shared_ptr<UnifiedNativeAd> native;
    {
        auto loader = NativeAdLoader::create(engine, "n");
        loader->onNativeAdLoaded = [&](std::shared_ptr<UnifiedNativeAd> a) {
            native = std::move(a);
        };
        loader->loadAd(AdRequest{});
    }  // the caller dropped its loader; the network still answers
    frames(sim.loadFrames());
    EXPECT_TRUE(banner->displayed());
    ASSERT_TRUE(native);
    ASSERT_TRUE(native->iconTexture());
    EXPECT_GT(native->iconTexture()->width(), 0);
    auto& slot = engine.emptyScene().create("Slot");
    EXPECT_TRUE(native->registerIconImageGameObject(slot));
    // Registering keeps a reference to this very object, not to a copy of it.
    EXPECT_EQ(native->iconObject().get(), &slot);
    // Neither format has a show() call here: loading the banner and using the native ad is enough
    // to count each once.
    EXPECT_EQ(sim.shown(Format::Banner), 1);
    EXPECT_EQ(sim.shown(Format::Native), 1);
    banner->destroy();
    EXPECT_FALSE(banner->displayed());
}

TEST_F(Networks, InitialisationCompletesInALaterFrame) {
    auto& net = engine.service<PrimaryAds>();
    net.initialize([&] { note("ready"); });
    // The callback must not run inside initialize() itself, so a caller can finish its own setup
    // first.
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_TRUE(net.initialized());
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
}

TEST_F(Networks, SecondaryPlacementsBecomeReadyAndReportEachResult) {
    auto& net = engine.service<SecondaryAds>();
    auto& owner = engine.emptyScene().create("L").addComponent<Ticker>();
    SecondaryListener l;
    l.onFinished = [&](const std::string& p, ShowResult r) { note(cat(p, " ", toString(r))); };
    l.onError = [&](const std::string&) { note("error"); };
    // The listener is tied to the life of the component whose id is given; the end of this test
    // destroys that owner.
    net.addListener(RefBase(owner.id()), l);
    EXPECT_FALSE(net.isReady(SecondaryAds::kRewardedPlacement)) << "not before initialisation";
    net.initialize("1234", true);
    EXPECT_TRUE(net.testMode());
    EXPECT_EQ(net.gameId(), "1234");
    frames(sim.loadFrames());
    EXPECT_TRUE(net.isReady(SecondaryAds::kRewardedPlacement));
    EXPECT_TRUE(net.isReady()) << "the default placement serves interstitials";

    // A placement is used up by each show and is ready again once the load time has passed, so a
    // single initialisation serves all three rounds.
    for (ShowResult r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        calls.clear();
        frames(sim.loadFrames());
        ASSERT_TRUE(net.isReady(SecondaryAds::kRewardedPlacement));
        sim.setNextResult(Network::Secondary, r);
        net.show(SecondaryAds::kRewardedPlacement);
        EXPECT_FALSE(net.isReady(SecondaryAds::kRewardedPlacement));
        engine.runSeconds(sim.adSeconds() + 0.1);
        // A failed result armed on a ready placement comes through onFinished alone. The exact
        // comparison also proves that onError stayed silent.
        EXPECT_EQ(calls, std::vector<std::string>{cat("rewardedVideo ", toString(r))});
    }

    calls.clear();
    // With fill off the used placement cannot load again. Showing it then calls onError first and
    // onFinished with a failed result after it, unlike the armed failure above.
    sim.setFill(Network::Secondary, Format::Rewarded, false);
    frames(sim.loadFrames());
    EXPECT_FALSE(net.isReady(SecondaryAds::kRewardedPlacement));
    net.show(SecondaryAds::kRewardedPlacement);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"error", "rewardedVideo failed"}));

    calls.clear();
    engine.destroy(owner.gameObject());
    frames(1);
    // Fill is back on so the placement can load and show again; the silence that follows then
    // comes from the missing owner and not from a lack of ads.
    sim.setFill(Network::Secondary, Format::Rewarded, true);
    frames(sim.loadFrames());
    net.show(SecondaryAds::kRewardedPlacement);
    engine.runSeconds(sim.adSeconds() + 0.1);
    EXPECT_TRUE(calls.empty()) << "a listener whose owner is gone is not called";
}

TEST_F(Networks, MetaDataIsRecorded) {
    auto& net = engine.service<SecondaryAds>();
    MetaData gdpr("gdpr");
    gdpr.set("consent", "true");
    net.setMetaData(gdpr);
    ASSERT_EQ(net.metaData().size(), 1u);
    EXPECT_EQ(net.metaData()[0].category(), "gdpr");
    EXPECT_EQ(net.metaData()[0].get("consent"), "true");
    // A key that was never set reads as an empty string.
    EXPECT_EQ(net.metaData()[0].get("other"), "");
}

TEST_F(Networks, AnArmedOperationFailsOnceWithItsMessage) {
    // Operations are named network.format.call. Arming works before any ad object exists, and the
    // failure waits for the matching call.
    sim.failNextCall("primary.interstitial.isLoaded", "internal error");
    auto ad = InterstitialAd::create(engine, "unit");
    ad->loadAd(AdRequest{});  // another operation is not affected
    try {
        ad->isLoaded();
        // Reached when isLoaded() does not throw; without it the test would pass with the catch
        // block never entered.
        FAIL() << "expected an error";
    } catch (const AdNetworkError& e) {
        EXPECT_STREQ(e.what(), "internal error");
    }
    // The failure is used up by the first call, so the second one on the same ad answers normally.
    EXPECT_NO_THROW(ad->isLoaded());
    LogCapture log;
    // An unknown operation name is reported in the log, not thrown, so a misspelt name can be
    // noticed.
    sim.failNextCall("no.such.op", "x");
    EXPECT_TRUE(log.contains("no.such.op"));
}

TEST_F(Networks, ACallbackThatThrowsIsLoggedAndOthersStillRun) {
    LogCapture log;
    // Both are due in the same frame, and the throwing one is queued first, so the second note
    // proves that the exception did not end the round.
    sim.after(0, [] { throw std::runtime_error("listener broke"); });
    sim.after(0, [&] { note("second"); });
    frames(1);
    EXPECT_TRUE(log.contains("listener broke"));
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(Networks, SettingsFileAppliesGoodLinesAndReportsBadOnes) {
    LogCapture log;
    sim.applySettings(
        "# play defaults\n"
        "primary.interstitial = off\n"
        "secondary.result=skipped\n"
        "load_frames = 7\n"
        "ad_seconds = 2.5\n"
        "nonsense\n"
        "secondary.banner = on\n"
        "primary.rewarded = maybe\n"
        "load_frames = -3\n"
        "cap_first_level = on\n"
        "cap_seconds = 45\n"
        "cap_seconds = -1\n"
        "cap_first_level = 1\n",
        "ads.ini");
    EXPECT_FALSE(sim.fill(Network::Primary, Format::Interstitial));
    EXPECT_TRUE(sim.fill(Network::Primary, Format::Rewarded));
    EXPECT_EQ(sim.defaultResult(Network::Secondary), ShowResult::Skipped);
    EXPECT_EQ(sim.loadFrames(), 7);
    EXPECT_FLOAT_EQ(sim.adSeconds(), 2.5f);
    EXPECT_EQ(sim.cap(), (InterstitialCap{true, 45}));
    for (const char* where :
         {"ads.ini:6:", "ads.ini:7:", "ads.ini:8:", "ads.ini:9:", "ads.ini:12:", "ads.ini:13:"})
        EXPECT_TRUE(log.contains(where)) << where;
    EXPECT_FALSE(log.contains("ads.ini:2:"));
}

TEST_F(Networks, PlayIsCappedWithoutASettingsFileAndAFileCanLiftTheCap) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("sd-ads-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(sim.cap().capped()) << "tests and scripts start uncapped";
    // The folder holds no ads.ini yet, so configure() falls back to the cap meant for play.
    sim.configure(dir);
    EXPECT_EQ(sim.cap(), InterstitialCap::forPlay());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // configure() reads it.
    std::ofstream(dir / "ads.ini") << "cap_first_level = off\ncap_seconds = 0\n";
    sim.configure(dir);
    EXPECT_FALSE(sim.cap().capped());
    std::filesystem::remove_all(dir);
}

// A level scene and a menu, and one interstitial tried on each network in turn.
class CappedNetworks : public Networks {
  protected:
    void SetUp() override {
        engine.registerScene("Menu", [](Scene&) {});
        engine.registerScene("Level", [](Scene&) {});
        // Just this scene counts as a level; loading Menu must not lift the first-level part of
        // the cap.
        sim.setLevelScenes({"Level"});
        sim.setCap(InterstitialCap::forPlay());
        secondary.initialize("game", false);
        load("Menu");
    }
    // Loads a scene and runs one frame, so the change has taken effect before the caller goes on.
    void load(const char* scene) {
        engine.loadScene(scene);
        frames(1);
    }
    // Shows a loaded primary interstitial, then lets it close; whether it covered the game.
    bool primaryShows() {
        auto ad = InterstitialAd::create(engine, "unit");
        ad->onAdFailedToShow = [&](const std::string& m) { note(m); };
        ad->loadAd(AdRequest{});
        frames(sim.loadFrames());
        ad->show();
        // Read straight after show(), because the ad is gone again once the time below has run.
        const bool shown = sim.showing().has_value();
        // The ad time passes even when the show was refused, which matters to tests that add up
        // the seconds between calls.
        engine.runSeconds(sim.adSeconds() + 0.1);
        if (!shown) {
            EXPECT_TRUE(ad->isLoaded()) << "a capped interstitial stays loaded";
        }
        return shown;
    }
    bool secondaryShows() {
        frames(sim.loadFrames());
        // Returns before any ad time passes, so a placement that isn't ready costs the load frames
        // alone.
        if (!secondary.isReady()) return false;
        secondary.show();
        const bool shown = sim.showing().has_value();
        engine.runSeconds(sim.adSeconds() + 0.1);
        return shown;
    }
    bool videoShows() {
        auto ad = RewardedAd::create(engine, "unit");
        ad->loadAd(AdRequest{});
        frames(sim.loadFrames());
        ad->show();
        const bool shown = sim.showing().has_value();
        engine.runSeconds(sim.adSeconds() + 0.1);
        return shown;
    }
    // An instance of its own on the fixture's engine. Its ads go through the same simulation as
    // the primary ones, which is how one cap can cover both networks. As a member of the derived
    // class it is destroyed before the engine.
    SecondaryAds secondary{engine};
};

TEST_F(CappedNetworks, NoInterstitialBeforeTheFirstLevelThenOneAMinuteOnEitherNetwork) {
    EXPECT_FALSE(primaryShows()) << "a new player";
    // The refusal reaches the ad through onAdFailedToShow, with the cap as its reason.
    EXPECT_EQ(calls, std::vector<std::string>{"Frequency cap reached."});
    EXPECT_FALSE(secondaryShows());
    EXPECT_TRUE(videoShows()) << "a video the player asked for is never capped";
    load("Menu");
    EXPECT_FALSE(primaryShows()) << "menus are no level";
    load("Level");
    // Loading the level is what writes this key to the preferences; nothing has to be finished in
    // it.
    EXPECT_EQ(engine.prefs().getInt(std::string(AdSimulation::kLevelPlayedKey)), 1);

    EXPECT_TRUE(primaryShows()) << "the one the first level asks for at its end";
    EXPECT_FALSE(secondaryShows()) << "one a minute, whichever network shows it";
    EXPECT_FALSE(primaryShows());
    EXPECT_TRUE(videoShows());
    // The minute runs from the interstitial shown first above. The wait takes off the ad time of
    // the four calls since then and half a second more, so the next try still falls inside the
    // minute.
    engine.runSeconds(60 - 4 * (sim.adSeconds() + 0.1) - 0.5);
    EXPECT_FALSE(primaryShows()) << "59 s after the last one";
    engine.runSeconds(1);
    // Now past the minute, although a video and several refusals came in between: none of them
    // restarts the wait. This show does, which is why the primary network is refused right after
    // it.
    EXPECT_TRUE(secondaryShows());
    EXPECT_FALSE(primaryShows());
}

TEST_F(CappedNetworks, APlayerWhoPlayedBeforeGetsInterstitialsAtOnce) {
    // Written straight to the preferences, with no level loaded in this run, to stand for an
    // earlier session.
    engine.prefs().setInt(std::string(AdSimulation::kLevelPlayedKey), 1);
    EXPECT_TRUE(primaryShows()) << "the saved game remembers the first level";
    // The saved key lifts the first-level rule but not the minute between interstitials.
    EXPECT_FALSE(primaryShows());
}

TEST_F(Networks, AnUncappedRunLeavesTheSavedGameAsItWas) {
    engine.registerScene("Level", [](Scene&) {});
    engine.registerScene("Menu", [](Scene&) {});
    sim.setLevelScenes({"Level"});
    // Goes into a level and out again, so a key written at either moment would be found below.
    for (const char* scene : {"Level", "Menu"}) {
        engine.loadScene(scene);
        frames(1);
    }
    EXPECT_FALSE(engine.prefs().hasKey(std::string(AdSimulation::kLevelPlayedKey)));
    EXPECT_TRUE(sim.interstitialAllowed());
}

TEST_F(Networks, AHugeOrNoisySettingsFileCostsLittle) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sd-ads-ini-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    LogCapture log;
    // Thousands of bad lines: the first few are named, the rest counted in one warning.
    std::string noisy = "primary.banner = off\n";
    for (int i = 0; i < 5000; ++i) noisy += "junk\n";
    sim.applySettings(noisy, "ads.ini");
    EXPECT_FALSE(sim.fill(Network::Primary, Format::Banner));
    EXPECT_EQ(log.lines().size(), AdSimulation::kNamedBadLines + 1);
    EXPECT_TRUE(log.contains("ads.ini:11: expected key = value"));
    EXPECT_FALSE(log.contains("ads.ini:12:"));
    EXPECT_TRUE(log.contains("ads.ini: 4990 more bad lines ignored"));

    // A gigabyte file (sparse here) is refused by its size before anything is read.
    log.clear();
    // The setting at the start is valid, so if any of the file were applied the interstitial fill
    // would be off.
    std::ofstream(dir / "ads.ini") << "primary.interstitial = off\n";
    // Grows the file to 2^30 bytes without writing them.
    fs::resize_file(dir / "ads.ini", std::uintmax_t{1} << 30);
    sim.configure(dir);
    EXPECT_TRUE(sim.fill(Network::Primary, Format::Interstitial)) << "the defaults are kept";
    EXPECT_TRUE(log.contains("is larger than 65536 bytes; keeping the defaults"));
    // So is a folder in its place.
    fs::remove(dir / "ads.ini");
    // The path now exists but is a folder, so loading returns false with its own message instead
    // of trying to read it.
    fs::create_directories(dir / "ads.ini");
    EXPECT_FALSE(sim.loadSettings(dir / "ads.ini"));
    EXPECT_TRUE(log.contains("is not a regular file"));
    fs::remove_all(dir);
}

TEST_F(Networks, ScriptChecksNameTheProblem) {
    // The checks return something that tests true when there is a problem, so EXPECT_FALSE here
    // means that the words are accepted.
    EXPECT_FALSE(script::checkFill("primary", "banner", "on"));
    EXPECT_TRUE(script::checkFill("tertiary", "banner", "on"));
    // The native format is refused for the secondary network, though both words are valid by
    // themselves.
    EXPECT_TRUE(script::checkFill("secondary", "native", "on"));
    EXPECT_TRUE(script::checkFill("primary", "banner", "yes"));
    EXPECT_FALSE(script::checkNext("secondary", "skipped"));
    EXPECT_TRUE(script::checkNext("secondary", "done"));
    EXPECT_FALSE(script::checkError("secondary.show"));
    EXPECT_TRUE(script::checkError("show"));
    EXPECT_TRUE(script::checkFormat("video"));
    using W = std::vector<std::string_view>;
    // The seconds may be zero or fractional, and "first-level" may follow them.
    for (const W& good : {W{"off"}, W{"60"}, W{"0", "first-level"}, W{"30.5", "first-level"}})
        EXPECT_FALSE(script::checkCap(good)) << good[0];
    // "off" takes no second word and nothing may follow "first-level". The empty list needs its
    // own label, since bad[0] would read past its end.
    for (const W& bad : {W{}, W{"-1"}, W{"soon"}, W{"60", "first"}, W{"off", "first-level"},
                         W{"60", "first-level", "x"}})
        EXPECT_TRUE(script::checkCap(bad)) << (bad.empty() ? "nothing" : bad[0]);
    // The commands act on the simulation service of the given engine, which is the one sim refers
    // to, so their effect is visible there at once.
    script::cap(engine, W{"30", "first-level"});
    EXPECT_EQ(sim.cap(), (InterstitialCap{true, 30}));
    script::cap(engine, W{"off"});
    EXPECT_FALSE(sim.cap().capped());
    script::fill(engine, "secondary", "interstitial", "off");
    EXPECT_FALSE(sim.fill(Network::Secondary, Format::Interstitial));
    // Nothing has been shown in this test, so the count starts at zero.
    EXPECT_EQ(script::shown(engine, "rewarded"), 0);
}
