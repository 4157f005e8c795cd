// The timed reward buttons against the game clock: the hourly panel and its video chain, the
// seven-day calendar, the shop's free-coins button; and the small self-hiding ad overlays.
// A real ad mediator runs on the simulated networks, so a "shown video" is a real one that
// pays through the reward dispatch.
#include <gtest/gtest.h>

#include "ads/AdCalls.h"
#include "ads/CrossPromotion.h"
#include "ads/DisableAdUi.h"
#include "ads/DisableAfterTime.h"
#include "ads/NativeAd.h"
#include "ads/Store_Panel.h"
#include "ads/WatchAd.h"
#include "platform/ads/AdSimulation.h"
#include "platform/base/DateTime.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "rewards/daily_reward.h"
#include "rewards/daily_reward1.h"

using namespace sd;
using sd::ads::Format;
using sd::ads::Network;

namespace {

// A button with labelled children, as the panels expect them.
GameObject& button(Scene& s, GameObject& parent, const std::string& name, int children) {
    GameObject& b = s.create(name, &parent);
    b.addComponent<Button>();
    // Created in order, so child(i) is the i-th label; label() and collected() address the
    // children by that index.
    for (int i = 0; i < children; ++i)
        s.create(name + "/" + std::to_string(i), &b).addComponent<Text>();
    return b;
}

// Runs the three reward panels on an engine whose clock the tests move by hand. SetUp builds the
// Menu scene with the mediator and the panels, which stay inactive. A typical test stores prefs or
// moves the clock, calls open() so the panel takes them in, presses through a handler such as
// button1(), and calls watch() to let the video finish before it counts coins.
class Rewards : public ::testing::Test {
  protected:
    // Must stay ahead of sim and device, which are initialised from it in order of declaration.
    Engine engine;
    ads::AdSimulation& sim = engine.service<ads::AdSimulation>();
    Device& device = engine.service<Device>();
    daily_reward* hourly = nullptr;
    daily_reward1* calendar = nullptr;
    Store_Panel* shop = nullptr;

    void SetUp() override {
        device.setOperatingSystem("Android OS 12 / API-31");
        device.setSystemMemorySize(4096);
        engine.clock().set(DateTime::local(2026, 3, 10, 20, 0, 0));
        engine.registerScene("Menu", [this](Scene& s) {
            auto& ads = s.create("AdCalls").addComponent<AdCalls>();
            ads.UnityIdAndroid = "game";
            ads.Admob_Rewarded_Android = "rewarded";
            ads.Admob_Interstitial_Android = "interstitial";

            GameObject& h = s.create("Hourly");
            hourly = &h.addComponent<daily_reward>();
            hourly->buttton = Ref<GameObject>(&button(s, h, "Free", 1));
            for (int i = 0; i < 4; ++i) {
                // Child 1 is the countdown label; it starts hidden and is expected to appear on
                // the button that opens next.
                GameObject& b = button(s, h, "Chain" + std::to_string(i), 2);
                b.child(1)->setActive(false);
                hourly->buttons.emplace_back(&b);
            }
            GameObject& popup = s.create("Inconvenience", &h);
            popup.setActive(false);
            hourly->inconvenience = Ref<GameObject>(&popup);
            // Left closed so that a test can set prefs and clock before open() shows the panel.
            h.setActive(false);

            GameObject& c = s.create("Calendar");
            calendar = &c.addComponent<daily_reward1>();
            for (int i = 0; i < 7; ++i) {
                // Child 4 marks a collected day and child 3 is what it replaces, see collected().
                // Entry i of buttons is day i + 1.
                GameObject& d = button(s, c, "Day" + std::to_string(i + 1), 5);
                // Becomes child 0 of child 3, where the day-seven test reads "Collected".
                s.create("FaceText", d.child(3)).addComponent<Text>();
                d.child(4)->setActive(false);
                calendar->buttons.emplace_back(&d);
            }
            for (auto* field : {&calendar->you_have, &calendar->adsunavilable}) {
                GameObject& p = s.create("Popup", &c);
                p.setActive(false);
                *field = Ref<GameObject>(&p);
            }
            c.setActive(false);

            GameObject& store = s.create("Shop");
            shop = &store.addComponent<Store_Panel>();
            shop->button = Ref<GameObject>(&button(s, store, "FreeCoins", 1));
            store.setActive(false);
        });
        engine.loadScene("Menu");
        engine.runFrames(sim.loadFrames() + 3);  // mediator starts and loads its videos
        ASSERT_TRUE(AdCalls::instance);
    }

    // Switching off first makes this a new opening even when the panel is already showing; that is
    // how the tests get it to look at clock and prefs again.
    void open(Component& panel) {
        panel.gameObject().setActive(false);
        panel.gameObject().setActive(true);
    }
    // Moves the clock without running frames here; negative seconds set it back. Call open()
    // afterwards to see the effect on a panel.
    void later(double seconds) { engine.clock().advance(seconds); }
    // The extra 0.3 s gives the payout time to arrive, and is also game time that a running
    // countdown uses up.
    void watch() { engine.runSeconds(sim.adSeconds() + 0.3); }
    int coins() { return engine.prefs().getInt("coins"); }
    static bool interactable(const Ref<GameObject>& b) {
        return b->getComponent<Button>()->interactable;
    }
    // Asks whether the Button component is enabled, which is separate from the interactable flag
    // above: a claimed day loses this one.
    static bool clickable(const Ref<GameObject>& b) { return b->getComponent<Button>()->enabled(); }
    static std::string label(const Ref<GameObject>& b, size_t child) {
        return b->child(child)->getComponent<Text>()->text;
    }
    static bool collected(const Ref<GameObject>& d) {
        return d->child(4)->activeSelf() && !d->child(3)->activeSelf();
    }
    // SetUp has already loaded videos, so turning off the fill on both networks is not enough: a
    // new request has to be made and given time to come back empty.
    void noVideos() {
        sim.setFill(Network::Primary, Format::Rewarded, false);
        sim.setFill(Network::Secondary, Format::Rewarded, false);
        AdCalls::instance->CreateAndLoadRewardedAd();
        engine.runFrames(sim.loadFrames() + 2);
    }
};

TEST_F(Rewards, HourlyButtonRestsSixtyMinutesFromTheClaim) {
    open(*hourly);
    EXPECT_TRUE(interactable(hourly->buttton)) << "fresh install: the scene's state stands";
    EXPECT_TRUE(interactable(hourly->buttons[0]));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(interactable(hourly->buttons[i]));

    const int before = coins();
    hourly->button();
    EXPECT_EQ(coins(), before + 10000);
    EXPECT_EQ(label(hourly->buttton, 0), "60");
    EXPECT_FALSE(interactable(hourly->buttton));
    const std::string stamp = engine.prefs().getString("datetimeold");
    EXPECT_EQ(stamp.front(), '-') << "a local 64-bit stamp is negative: " << stamp;

    // Times count from the claim. The label is 60 less the whole minutes gone: 59:59 gives 60 - 59
    // = 1, and a clock 61 s before the claim gives 60 + 1 = 61. At exactly 60 minutes the button
    // opens and the label still reads 1.
    struct Case {
        double afterSeconds;
        bool open;
        const char* shows;
    } cases[] = {
        {59 * 60 + 59, false, "1"},
        {60 * 60, true, "1"},
        {-61, false, "61"},
    };
    double at = 0;
    for (const auto& c : cases) {
        // later() is relative, so the step is the difference from the previous case; the last one
        // goes back 3661 s, from 3600 to -61.
        later(c.afterSeconds - at);
        at = c.afterSeconds;
        open(*hourly);
        EXPECT_EQ(interactable(hourly->buttton), c.open) << c.afterSeconds;
        EXPECT_EQ(label(hourly->buttton, 0), c.shows) << c.afterSeconds;
    }
}

// A stamp that cannot be read, or one further ahead than the reward's period (a clock that was
// ahead, then corrected; year 9999), would lock the reward for good: it is open now instead,
// with a warning, and the next claim writes a sound stamp.
TEST_F(Rewards, AStampUnreadableOrBeyondItsPeriodAheadOpensTheRewardNow) {
    const std::string yearAhead = writeStamp(engine.clock().now().addDays(365));
    const std::string farAhead = writeStamp(DateTime::local(9999, 12, 31));
    // The three unreadable stamps are a word, a number too long for 64 bits, and digits followed
    // by letters, which must not pass as 12.
    struct Case {
        std::string stored;
        const char* warning;
    } cases[] = {{"tomorrow", "is not a time stamp"},
                 {"99999999999999999999999", "is not a time stamp"},
                 {"12abc", "is not a time stamp"},
                 {yearAhead, "ahead of the clock"},
                 {farAhead, "ahead of the clock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The hourly panel uses datetimeold and the calendar uses date; current_button 2 makes day
        // 2 the next to claim.
        engine.prefs().setString("datetimeold", c.stored);
        engine.prefs().setString("date", c.stored);
        engine.prefs().setInt("current_button", 2);
        // Made anew in each round and before the panels open, so an earlier case's warning can't
        // satisfy the check.
        LogCapture log;
        open(*hourly);
        open(*calendar);
        EXPECT_TRUE(interactable(hourly->buttton));
        EXPECT_TRUE(interactable(calendar->buttons[1])) << "day 2 is open";
        for (size_t i = 2; i < calendar->buttons.size(); ++i)
            EXPECT_FALSE(interactable(calendar->buttons[i]));
        EXPECT_TRUE(log.contains(c.warning));

        // The claims stamp afresh: both rest their usual time from now.
        hourly->button();
        // The calendar's handlers start with button() for day 1, so button1() claims day 2 and the
        // stored day number moves on to 3 after the video.
        calendar->button1();
        watch();
        EXPECT_TRUE(readStamp(engine.prefs().getString("datetimeold")));
        EXPECT_EQ(engine.prefs().getInt("current_button"), 3);
        open(*hourly);
        open(*calendar);
        EXPECT_FALSE(interactable(hourly->buttton));
        EXPECT_EQ(label(hourly->buttton, 0), "60");
        EXPECT_FALSE(interactable(calendar->buttons[2]));
    }
}

TEST_F(Rewards, VideoChainOpensTheNextButton29SecondsLater) {
    open(*hourly);
    const int before = coins();
    // This is the handler of buttons[0]; button() belongs to the hourly reward instead.
    hourly->button1();
    EXPECT_FALSE(interactable(hourly->buttons[0]));
    EXPECT_TRUE(hourly->buttons[1]->child(1)->activeSelf());
    EXPECT_EQ(label(hourly->buttons[1], 1), "29") << "the first tick is immediate";
    watch();
    EXPECT_EQ(coins(), before + 20000);
    // After the press the label reads 29 and drops by one per second. watch() leaves 0.3 s of game
    // time, so this makes 28.7 s: 28 more ticks, label 1. The 0.5 s further on makes 29.2 s, which
    // passes the last tick and opens the button.
    engine.runSeconds(28.4);  // the video's time does not count: game time stood still
    EXPECT_FALSE(interactable(hourly->buttons[1]));
    EXPECT_EQ(label(hourly->buttons[1], 1), "1");
    engine.runSeconds(0.5);
    EXPECT_TRUE(interactable(hourly->buttons[1]));
    EXPECT_EQ(hourly->timee, 30);
    EXPECT_FALSE(hourly->timeeactive);

    open(*hourly);  // reopening restarts the chain at its first button
    EXPECT_TRUE(interactable(hourly->buttons[0]));
    EXPECT_FALSE(interactable(hourly->buttons[1]));
}

TEST_F(Rewards, NoVideoVibratesShowsThePopupAndPaysNothing) {
    noVideos();
    open(*hourly);
    open(*calendar);
    const int before = coins(), buzzes = device.vibrations();
    hourly->button1();
    EXPECT_TRUE(hourly->inconvenience->activeSelf());
    EXPECT_TRUE(interactable(hourly->buttons[0]));
    engine.runSeconds(1.1);
    EXPECT_FALSE(hourly->inconvenience->activeSelf());

    calendar->button();
    EXPECT_TRUE(calendar->adsunavilable->activeSelf());
    EXPECT_FALSE(engine.prefs().hasKey("date")) << "days 1-6 store nothing without a video";
    EXPECT_EQ(engine.prefs().getInt("current_button"), 0);
    engine.runSeconds(1.6);
    EXPECT_FALSE(calendar->adsunavilable->activeSelf());
    EXPECT_EQ(device.vibrations(), buzzes + 2);
    EXPECT_EQ(coins(), before);
}

TEST_F(Rewards, CalendarDaysOpenTwentyFourHoursAfterTheLastClaim) {
    open(*calendar);
    EXPECT_TRUE(interactable(calendar->buttons[0]));
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(interactable(calendar->buttons[i]));
    for (const auto& d : calendar->buttons) EXPECT_FALSE(collected(d));

    const int before = coins();
    calendar->button();  // day 1 at 20:00
    watch();
    EXPECT_EQ(coins(), before + 1000);
    // The stored number names the next day to claim, not the last one claimed; on a fresh install
    // it reads 0.
    EXPECT_EQ(engine.prefs().getInt("current_button"), 2);
    EXPECT_TRUE(collected(calendar->buttons[0]));
    EXPECT_FALSE(clickable(calendar->buttons[0]));

    later(24 * 3600 - 60);  // 19:59 the next day
    open(*calendar);
    EXPECT_TRUE(collected(calendar->buttons[0]));
    EXPECT_FALSE(interactable(calendar->buttons[1])) << "23 h 59 min is 0 days";
    later(60);
    open(*calendar);
    EXPECT_TRUE(interactable(calendar->buttons[1]));

    // The device clock set back before the claim: within a day of it no day opens; further
    // back the stamp lies beyond the calendar's period, and the next day is open.
    later(-24 * 3600 - 12 * 3600);
    // The clock went from 24 h after the claim to 12 h before it, which still counts as 0 whole
    // days.
    open(*calendar);
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(interactable(calendar->buttons[i]));
    // Ends 60 h before the claim, so the stamp is 2.5 days ahead.
    later(-2 * 24 * 3600);
    open(*calendar);
    EXPECT_TRUE(interactable(calendar->buttons[1]));
}

TEST_F(Rewards, DaySevenGivesTheCarOrCashAndRestartsTheCycle) {
    // Owning UnlockedPlayer4 or UnlockedPlayer9 turns the prize into 50000 coins and shows the
    // popup; with neither, the car is given and no coins are paid.
    struct Case {
        const char* owned;
        int coins;
        bool car;
        bool popup;
    } cases[] = {
        {nullptr, 0, true, false},
        {"UnlockedPlayer4", 50000, false, true},
        {"UnlockedPlayer9", 50000, false, true},
    };
    for (const auto& c : cases) {
        // The first round stores UnlockedPlayer9 as its prize, so both keys are cleared or the
        // next round would see it as owned.
        engine.prefs().deleteKey("UnlockedPlayer4");
        engine.prefs().deleteKey("UnlockedPlayer9");
        if (c.owned) engine.prefs().setString(c.owned, "Purchased");
        engine.prefs().setInt("current_button", 7);
        engine.prefs().setString("date", writeStamp(engine.clock().now().addDays(-2)));
        open(*calendar);
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(collected(calendar->buttons[i]));
        ASSERT_TRUE(interactable(calendar->buttons[6]));
        const int before = coins();
        calendar->button6();
        EXPECT_EQ(calendar->you_have->activeSelf(), c.popup);
        watch();
        EXPECT_EQ(coins(), before + c.coins) << (c.owned ? c.owned : "none owned");
        // c.car has to come first: it is true in the row where owned is null, so the comparison
        // that would build a string_view from null is not reached. In the UnlockedPlayer4 row both
        // sides are false, and the other car must stay locked.
        EXPECT_EQ(engine.prefs().getString("UnlockedPlayer9") == "Purchased",
                  c.car || c.owned == std::string_view("UnlockedPlayer9"));
        EXPECT_EQ(calendar->buttons[6]->child(3)->child(0)->getComponent<Text>()->text,
                  "Collected");
        EXPECT_EQ(engine.prefs().getInt("current_button"), 1);
        engine.runSeconds(1.5);
        EXPECT_FALSE(calendar->you_have->activeSelf()) << "hidden after 1.5 s";

        open(*calendar);
        for (const auto& d : calendar->buttons) EXPECT_FALSE(collected(d));
        EXPECT_FALSE(interactable(calendar->buttons[0]));
        later(24 * 3600);
        open(*calendar);
        EXPECT_TRUE(interactable(calendar->buttons[0]));
    }
}

TEST_F(Rewards, ATamperedDayNumberRestartsTheCalendar) {
    engine.prefs().setInt("current_button", 42);
    // One day old, so the stamp itself doesn't keep day 1 closed.
    engine.prefs().setString("date", writeStamp(engine.clock().now().addDays(-1)));
    LogCapture log;
    open(*calendar);
    EXPECT_TRUE(log.contains("\"current_button\" 42 is outside 0..7"));
    EXPECT_TRUE(interactable(calendar->buttons[0]));
}

TEST_F(Rewards, FreeCoinsRestThirtyMinutesFromThePress) {
    open(*shop);
    EXPECT_TRUE(interactable(shop->button));
    const int before = coins();
    shop->addCoins();
    EXPECT_FALSE(interactable(shop->button));
    watch();
    EXPECT_EQ(coins(), before + 2000);
    // Same sum as the hourly label with 30 in place of 60: 30 - 29 = 1 just before it opens, 30 +
    // 10 = 40 with the clock ten minutes before the press.
    struct Case {
        double after;
        bool open;
        const char* shows;
    } cases[] = {
        {29 * 60 + 59, false, "1"},
        {30 * 60, true, "1"},
        {-600, false, "40"},
    };
    // Cases count from the stored press, as the clock may have moved during watch(). value()
    // throws if the stamp is unreadable, which fails the test.
    const DateTime pressed = readStamp(engine.prefs().getString("datetimeold1")).value();
    for (const auto& c : cases) {
        engine.clock().set(pressed.addSeconds(c.after));
        open(*shop);
        EXPECT_EQ(interactable(shop->button), c.open) << c.after;
        EXPECT_EQ(label(shop->button, 0), c.shows) << c.after;
    }
}

// ---- Ad overlays ---------------------------------------------------------------------------

TEST(AdOverlays, HideThemselvesAfterTheirTimeAndAnEarlyHideCancels) {
    Engine engine;
    Scene& s = engine.emptyScene();
    GameObject& a = s.create("AdUi");
    a.addComponent<DisableAdUi>();
    GameObject& b = s.create("Timed");
    b.addComponent<DisableAfterTime>().time = 2.0f;
    engine.runSeconds(0.9);
    EXPECT_TRUE(a.activeSelf());
    engine.runSeconds(0.1);
    EXPECT_FALSE(a.activeSelf());
    b.setActive(false);  // hidden early: the wait is gone
    b.setActive(true);
    // Were the first wait still alive, it would end 1 s into this stretch, as 1 s of its 2 s had
    // passed; the object has to outlast that and be gone after 2.1 s.
    engine.runSeconds(1.9);
    EXPECT_TRUE(b.activeSelf()) << "a new showing waits its whole time again";
    engine.runSeconds(0.2);
    EXPECT_FALSE(b.activeSelf());
}

TEST(AdOverlays, SmallAdScreenComponentsWithAndWithoutAMediator) {
    Engine engine;
    Scene& s = engine.emptyScene();
    GameObject& slot = s.create("NativeSlot");
    slot.addComponent<RawImage>();
    slot.addComponent<NativeAd>();
    GameObject& promo = s.create("Promos");
    auto& cross = promo.addComponent<CrossPromotion>();
    for (int i = 0; i < 3; ++i) {
        GameObject& g = s.create("Promo" + std::to_string(i));
        g.setActive(false);
        cross.AdsArray.emplace_back(&g);
    }
    GameObject& watch = s.create("Watch");
    auto& w = watch.addComponent<WatchAd>();
    w.double_cash_btn = Ref<GameObject>(&s.create("Double1"));
    w.double_cash_btn1 = Ref<GameObject>(&s.create("Double2"));
    engine.runFrames(2);  // NativeAd starts without a mediator: nothing happens, nothing breaks
    // More calls than promos, so the choice has to stay inside the three entries of AdsArray;
    // after the fifth call only the first may be showing.
    for (int i = 0; i < 5; ++i) cross.CallCrossPromoAd();
    EXPECT_TRUE(cross.AdsArray[0]->activeSelf());
    EXPECT_FALSE(cross.AdsArray[1]->activeSelf());
    EXPECT_FALSE(cross.AdsArray[2]->activeSelf());
    w.watchadColor();  // no mediator: skipped
    w.rewardCash_unlock_color();
    EXPECT_FALSE(w.double_cash_btn->activeSelf());
    EXPECT_FALSE(w.double_cash_btn1->activeSelf());
}

}  // namespace
