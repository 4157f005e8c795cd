// The save-data facade, its change events and the classic cash notifier.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/AdMediator.h"
#include "state/GamePlayDataManager.h"
#include "state/PrefKeys.h"
#include "state/TK_SaveData.h"

using namespace sd;

namespace {

// Counts the calls of the facade's events; subscribes like a screen does.
class Listener : public Behaviour {
    SD_COMPONENT(Listener, Behaviour)
  public:
    int calls = 0;
    // Starts at -1 so that a delivered 0 can be told from no delivery at all.
    int lastCash = -1;
    void onChange() { ++calls; }
    // For events that carry an amount; onChange serves those without one.
    void onCash(int c) {
        ++calls;
        lastCash = c;
    }
    static void describe(Describe<Listener>&) {}
};
SD_REGISTER(Listener)

// Stands in for the ad mediator of the ads library: it registers itself as the AdMediator when
// the first copy starts, as the real mediator does.
class AdCalls : public Behaviour, public AdMediator {
    SD_COMPONENT(AdCalls, Behaviour)
  public:
    int interstitials = 0;
    void start() override {
        // The first copy to start keeps the place. A later one finds it taken and stays
        // unregistered, even after the first is gone, because start does not run again.
        if (!AdMediator::instance) AdMediator::instance = this;
    }
    // The one call that is counted; the other overrides are empty, so reaching them would leave
    // the count unchanged.
    void Admob_Unity() override { ++interstitials; }
    void Unity_Admob() override {}
    void RewardVideo(std::string) override {}
    void clearOneTime() override {}
    static void describe(Describe<AdCalls>&) {}
};
SD_REGISTER(AdCalls)

class SaveData : public ::testing::Test {
  protected:
    // Has to stay the first member: the two references below are initialised from the running
    // engine, and members are built in the order of their declaration.
    Engine engine;
    PreferenceStore& prefs = engine.prefs();
    TK_SaveData& save = TK_SaveData::Instance();
};

}  // namespace

TEST_F(SaveData, FreshInstallReadsTheFacadeDefaults) {
    struct Case {
        const char* key;
        // A float, so that the integer properties and the volume fit into one table.
        float facade;
    };
    // Building the table performs all six reads, so by the time the loop checks hasKey, any write
    // caused by reading would already be in the store.
    const Case cases[] = {
        {"coins", static_cast<float>(save.Coins())},
        {"gems", static_cast<float>(save.Gems())},
        {"Level", static_cast<float>(save.Level())},
        {"playMode", static_cast<float>(save.ModeID())},
        {"selectedPlayer", static_cast<float>(save.finalPlayer())},
        {"SoundVolume", save.soundVolume()},
    };
    // In the order of the table above. Level, playMode and the volume default to 1, the others to
    // 0.
    const float expected[] = {0, 0, 1, 1, 0, 1.0f};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].facade, expected[i]) << cases[i].key;
        EXPECT_FALSE(prefs.hasKey(cases[i].key)) << "reading must not write " << cases[i].key;
    }
    // The same absent key gives 1 through Level() and 0 here, so code that reads the store
    // directly does not get the facade's default.
    EXPECT_EQ(prefs.getInt("Level"), 0) << "read directly, an absent Level is 0";
    // CurrentLevel is separate from the stored Level: it is 0 while Level() gives 1.
    EXPECT_EQ(save.CurrentLevel, 0);
}

TEST_F(SaveData, PropertiesWriteTheirExactKeysAndReadNothingCached) {
    // The values all differ, so two properties with swapped keys would be noticed.
    save.Coins(120);
    save.Gems(7);
    save.Level(4);
    save.ModeID(6);
    save.finalPlayer(3);
    save.soundVolume(0.3f);
    EXPECT_EQ(prefs.getInt("coins"), 120);
    EXPECT_EQ(prefs.getInt("gems"), 7);
    EXPECT_EQ(prefs.getInt("Level"), 4);
    EXPECT_EQ(prefs.getInt("playMode"), 6);
    EXPECT_EQ(prefs.getInt("selectedPlayer"), 3);
    EXPECT_EQ(prefs.typeOf("SoundVolume"), PrefType::Float);
    EXPECT_FLOAT_EQ(prefs.getFloat("SoundVolume"), 0.3f);
    EXPECT_FLOAT_EQ(engine.service<Audio>().volume(), 0.3f)
        << "the listener follows the stored volume";
    // Keys are case-sensitive: the facade's "Level" is not "level", "coins" not "Coins".
    EXPECT_FALSE(prefs.hasKey("level"));
    EXPECT_FALSE(prefs.hasKey("Coins"));
    // Writers that bypass the facade are seen by the next read.
    prefs.setInt("coins", 999);
    // Level held 4 and coins 120 from the writes above; a value kept by the facade would show up
    // as one of these.
    prefs.setInt("Level", 9);
    EXPECT_EQ(save.Coins(), 999);
    EXPECT_EQ(save.Level(), 9);
}

TEST_F(SaveData, EveryCoinsWriteRaisesTheCashEventOnceAndDirectWritesNone) {
    int cash = 0, gems = 0;
    // Each token is kept because it is what takes its lambda out again further down.
    EventToken c = TK_SaveData::add_allCashUpdate([&] { ++cash; });
    EventToken g = TK_SaveData::add_allGemsUpdate([&] { ++gems; });
    save.Coins(50);
    save.Coins(50);  // unchanged, still raised
    EXPECT_EQ(cash, 2);
    EXPECT_EQ(gems, 0);
    prefs.setInt("coins", 70);
    EXPECT_EQ(cash, 2) << "a direct write of \"coins\" raises nothing";
    save.Gems(3);
    EXPECT_EQ(gems, 1);
    EXPECT_EQ(cash, 2);
    save.Level(2);
    save.soundVolume(0.5f);
    // Two coin writes through the facade and one gem write make 3; the level and the volume add
    // nothing.
    EXPECT_EQ(cash + gems, 3) << "only the two currencies raise events";

    EXPECT_TRUE(TK_SaveData::remove_allCashUpdate(c));
    EXPECT_FALSE(TK_SaveData::remove_allCashUpdate(c)) << "a second removal finds nothing";
    // The gems event still has a listener of its own at this point, so false means that the token
    // was not matched to it.
    EXPECT_FALSE(TK_SaveData::remove_allGemsUpdate(c)) << "tokens belong to their event";
    save.Coins(1);
    EXPECT_EQ(cash, 2);
    EXPECT_TRUE(TK_SaveData::remove_allGemsUpdate(g));
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners() + TK_SaveData::allGemsUpdateListeners(), 0u);
    save.Coins(5);  // no listeners: nothing to call
    EXPECT_EQ(save.Coins(), 5);
}

TEST_F(SaveData, ListenersChangedWhileRaisingApplyFromTheNextRaise) {
    std::vector<std::string> calls;
    EventToken second;
    // The lambda captures the token variable by reference. That works because it runs only when
    // coins are written, after the assignment here has finished.
    EventToken first = TK_SaveData::add_allCashUpdate([&] {
        calls.push_back("first");
        // The lambda goes on using its captures after removing itself, so the raise must keep it
        // alive until it returns.
        TK_SaveData::remove_allCashUpdate(first);  // removes itself
        TK_SaveData::add_allCashUpdate([&] { calls.push_back("late"); });
    });
    second = TK_SaveData::add_allCashUpdate([&] { calls.push_back("second"); });
    save.Coins(1);
    // During the first raise "first" is taken out and "late" added, yet the calls are those of the
    // list as it stood when the raise began.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    save.Coins(2);
    // Now "first" is gone and "late" comes last, in the order of subscription.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

TEST_F(SaveData, ComponentListenersStopWithTheirComponent) {
    auto& s = engine.emptyScene();
    auto& kept = s.create("Kept").addComponent<Listener>();
    auto& gone = s.create("Gone").addComponent<Listener>();
    // No token is kept here: the subscription is tied to the component itself.
    TK_SaveData::add_allCashUpdate(kept, &Listener::onChange);
    TK_SaveData::add_allCashUpdate(gone, &Listener::onChange);
    save.Coins(1);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(gone.calls, 1);

    engine.destroy(gone.gameObject());  // never unsubscribes
    engine.frame();
    // Capturing starts after the object is gone, so the message found below comes from the next
    // raise. That is when a dead listener is noticed and dropped.
    LogCapture log;
    save.Coins(2);
    EXPECT_EQ(kept.calls, 2);
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners(), 1u) << "the dead listener is dropped";
    EXPECT_TRUE(log.contains("TK_SaveData.allCashUpdate: dropped a listener"));
    // Cleared so that the check after the third write sees only what that write logs.
    log.clear();
    save.Coins(3);
    EXPECT_FALSE(log.contains("dropped")) << "warned once";
    EXPECT_EQ(kept.calls, 3);
}

TEST_F(SaveData, FacadeOutlivesSceneLoads) {
    engine.registerScene("A", [](Scene& s) { s.create("Root"); });
    engine.registerScene("B", [](Scene& s) { s.create("Root"); });
    engine.loadScene("A");
    // Set between the two loads, so a facade rebuilt with the scene would show 0 instead of 6.
    save.CurrentLevel = 6;
    engine.loadScene("B");
    engine.frame();
    EXPECT_EQ(&TK_SaveData::Instance(), &save);
    EXPECT_EQ(TK_SaveData::Instance().CurrentLevel, 6);
}

TEST_F(SaveData, ConcurrentSubscribersAreNeverLost) {
    // The first subscription of an engine registers the slot with it on the main thread.
    EventToken anchor = TK_SaveData::add_allCashUpdate([] {});
    std::atomic<int> calls{0};
    constexpr int kThreads = 4, kEach = 200;
    // One list per thread, all created beforehand, so the threads share the event but not a list.
    std::vector<std::vector<EventToken>> tokens(kThreads);
    {
        // The threads join when this vector goes out of scope. The count after the block is
        // therefore read when all additions and removals are done.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    tokens[t].push_back(TK_SaveData::add_allCashUpdate([&] { ++calls; }));
                    // Every other one leaves again at once, racing the others' additions.
                    if (i % 2) TK_SaveData::remove_allCashUpdate(tokens[t].back());
                }
            });
    }
    // Four threads add 200 each, which makes 800. The 400 with an odd i leave again, so 400
    // remain, and the anchor makes 401.
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners(), 1u + kThreads * kEach / 2);
    save.Coins(1);
    // One raise reaches each of the 400 remaining lambdas once; the anchor does not count.
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Each pass above stored one token, so index i is the token of pass i, and the
                // even ones are still subscribed. A removal that gives false would mean that a
                // subscription was lost.
                for (int i = 0; i < kEach; i += 2)
                    EXPECT_TRUE(TK_SaveData::remove_allCashUpdate(tokens[t][i]));
            });
    }
    EXPECT_TRUE(TK_SaveData::remove_allCashUpdate(anchor));
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners(), 0u);
}

TEST_F(SaveData, ShowAdCallsOnlyTheLiveStartedMediator) {
    save.showAd();  // no mediator: nothing happens, nothing is logged as an error
    auto& s = engine.emptyScene();
    // A mediator whose component is disabled never starts, so it never set up the networks.
    auto& idle = s.create("AdCalls").addComponent<AdCalls>();
    // Disabled before the first frame, so its start never runs. It was also created before the
    // mediator, which shows that being first in the scene is not enough.
    idle.setEnabled(false);
    auto& holder = s.create("AdCalls");
    auto& mediator = holder.addComponent<AdCalls>();
    save.showAd();
    EXPECT_EQ(mediator.interstitials, 0) << "not started yet";
    engine.frame();
    save.showAd();
    EXPECT_EQ(mediator.interstitials, 1);
    EXPECT_EQ(idle.interstitials, 0);
    // Only the object is switched off. The mediator stays registered, so the count goes from 1 to
    // 2.
    holder.setActive(false);  // the mediator still exists while its object is inactive
    save.showAd();
    EXPECT_EQ(mediator.interstitials, 2);
    holder.setActive(true);

    // A later copy, started or not, is not the live mediator.
    auto& copy = s.create("AdCalls").addComponent<AdCalls>();
    // Asked once before the copy has started and once after. Both calls go to the first mediator,
    // which takes its count from 2 to 4.
    save.showAd();
    engine.frame();
    save.showAd();
    EXPECT_EQ(mediator.interstitials, 4);
    EXPECT_EQ(copy.interstitials, 0);
    // Once it is destroyed, there is none.
    engine.destroy(holder);
    engine.frame();
    save.showAd();
    EXPECT_EQ(copy.interstitials, 0) << "a copy that did not keep itself is never asked";
}

// Separate engines, one after the other: nothing of one run reaches the next.
TEST(SaveDataAcrossEngines, EachEngineStartsWithAFreshFacadeAndNoListeners) {
    // Lives outside both engines, so a listener left over from the first would still raise it
    // during the second.
    int calls = 0;
    {
        Engine first;
        TK_SaveData::Instance().CurrentLevel = 12;
        TK_SaveData::add_allCashUpdate([&] { ++calls; });
        TK_SaveData::add_allGemsUpdate([&] { ++calls; });
        GamePlayDataManager::onPurchaseCar.add([&](int) { ++calls; });
        TK_SaveData::Instance().Coins(1);
        // Only the coins were written, so one of the three listeners has run. The block then ends,
        // and with it the first engine, before the second is built.
        EXPECT_EQ(calls, 1);
    }
    Engine second;
    EXPECT_EQ(TK_SaveData::Instance().CurrentLevel, 0);
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners() + TK_SaveData::allGemsUpdateListeners(), 0u);
    EXPECT_TRUE(GamePlayDataManager::onPurchaseCar.empty());
    // This and the next two statements raise each of the three events once in the new engine. The
    // count stays at 1, so no earlier listener is called.
    TK_SaveData::Instance().Coins(2);
    TK_SaveData::Instance().Gems(2);
    second.emptyScene().create("M").addComponent<GamePlayDataManager>().updateCash();
    EXPECT_EQ(calls, 1);
}

TEST_F(SaveData, CashNotifierPassesItsCashToListeners) {
    auto& s = engine.emptyScene();
    auto& manager = s.create("GamePlayDataManager").addComponent<GamePlayDataManager>();
    manager.updateCash();  // no listener: nothing happens
    auto& label = s.create("Label").addComponent<Listener>();
    EventToken t = GamePlayDataManager::onPurchaseCar.add(label, &Listener::onCash);
    // The notification carries the manager's own cash field and not this stored amount, which is
    // why the label receives 0 below.
    prefs.setInt("Cash", 400);
    manager.updateCash();
    EXPECT_EQ(label.calls, 1);
    EXPECT_EQ(label.lastCash, 0) << "nothing sets cash, so the notification carries 0";
    engine.frame();  // start raises it once more
    EXPECT_EQ(label.calls, 2);
    engine.frame();
    EXPECT_EQ(label.calls, 2) << "only at start, not every frame";
    // Once the field is set, the same call delivers it: 25.
    manager.cash = 25;
    manager.updateCash();
    EXPECT_EQ(label.lastCash, 25);
    EXPECT_TRUE(GamePlayDataManager::onPurchaseCar.remove(t));
    manager.updateCash();
    // The third call was the one with 25; after the removal the count no longer moves.
    EXPECT_EQ(label.calls, 3);
}

TEST(PrefKeys, PerItemKeysAppendTheDecimalNumber) {
    struct Case {
        std::string_view prefix;
        int n;
        const char* key;
    };
    // The number 0 is written out, not left off, and nothing is padded. The prefix is used as
    // given, so "car" and "unlockedCar" lead to separate keys.
    const Case cases[] = {
        {"UnlockedPlayer", 9, "UnlockedPlayer9"},
        {"car", 0, "car0"},
        {"car", 12, "car12"},
        {"unlockedCar", 12, "unlockedCar12"},
        {"colorPurchased", 105, "colorPurchased105"},
    };
    for (const Case& c : cases) EXPECT_EQ(prefKey(c.prefix, c.n), c.key);
}

TEST(PrefKeys, OnlyTheExactPurchasedMarkOwnsACar) {
    EXPECT_TRUE(isPurchased("Purchased"));
    // Other case, a trailing space, an empty value and "1" all count as not owned, so a writer
    // must store exactly the same text.
    for (std::string_view other : {"purchased", "PURCHASED", "Purchased ", "", "1"})
        EXPECT_FALSE(isPurchased(other)) << other;
}
