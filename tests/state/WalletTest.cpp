// The wallet labels of the three screen families.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/CashUpdate.h"
#include "state/Coin_Amount.h"
#include "state/CoinsAmount.h"
#include "state/GamePlayDataManager.h"
#include "state/TK_SaveData.h"
#include "state/cashUpdate.h"
#include "state/cashcheck.h"

using namespace sd;

namespace {

// Each test gets an empty scene in an engine of its own. Labels are built by hand and given to the
// components by reference, so several may share a name.
class Wallet : public ::testing::Test {
  protected:
    // The text starts as "-", so a label that was never written can be told from one that shows 0.
    Text& label(const std::string& name, const std::string& initial = "-") {
        Text& t = scene.create(name).addComponent<Text>();
        t.text = initial;
        return t;
    }
    // A CashUpdate with both labels, built inactive so the flags are set before it awakes.
    CashUpdate& tkLabel(bool cash, bool gems) {
        GameObject& g = scene.create("Wallet");
        g.setActive(false);
        auto& c = g.addComponent<CashUpdate>();
        c.CashText = Ref<Text>(label("Cash"));
        c.GemsText = Ref<Text>(label("Gems"));
        c.cash = cash;
        c.gems = gems;
        // Activation comes last, because the component chooses its event by the flags it finds
        // when it is enabled.
        g.setActive(true);
        return c;
    }

    // Declared first because the members below are taken from it when they are initialised.
    Engine engine;
    PreferenceStore& prefs = engine.prefs();
    Scene& scene = engine.emptyScene();
    TK_SaveData& save = TK_SaveData::Instance();
};

}  // namespace

TEST_F(Wallet, CashUpdateShowsTheCurrencyItsFlagsChoose) {
    struct Case {
        bool cash, gems;
        const char* cashText;
        const char* gemsText;
    };
    // The two amounts differ, so a label fed from the wrong currency would show. With neither flag
    // set, both labels keep their "-".
    const Case cases[] = {
        {true, false, "5", "-"},
        {false, true, "-", "7"},
        {true, true, "5", "-"},  // both set: only the coins
        {false, false, "-", "-"},
    };
    prefs.setInt("coins", 5);
    prefs.setInt("gems", 7);
    for (const Case& c : cases) {
        CashUpdate& w = tkLabel(c.cash, c.gems);
        engine.frame();
        EXPECT_EQ(w.CashText->text, c.cashText) << c.cash << c.gems;
        EXPECT_EQ(w.GemsText->text, c.gemsText) << c.cash << c.gems;
        // Each row builds its own component and removes it again. The frame after this lets the
        // removal finish, so that no listener is left for the count after the loop.
        engine.destroy(w.gameObject());
        engine.frame();
    }
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners() + TK_SaveData::allGemsUpdateListeners(), 0u);
}

TEST_F(Wallet, CashUpdateFollowsFacadeWritesAtOnceAndDirectWritesNextFrame) {
    CashUpdate& coins = tkLabel(true, false);
    CashUpdate& gems = tkLabel(false, true);
    engine.frame();
    EXPECT_EQ(coins.CashText->text, "0") << "a fresh install shows 0";
    EXPECT_EQ(gems.GemsText->text, "0");

    save.Coins(300);
    EXPECT_EQ(coins.CashText->text, "300") << "refreshed by allCashUpdate, before any frame";
    save.Gems(12);
    EXPECT_EQ(gems.GemsText->text, "12") << "refreshed by allGemsUpdate";

    prefs.setInt("coins", 1250);  // a result panel crediting "coins" directly
    // The store itself raises no event, so the label keeps 300 until the component reads the value
    // again in the next frame.
    EXPECT_EQ(coins.CashText->text, "300");
    engine.frame();
    EXPECT_EQ(coins.CashText->text, "1250") << "plain decimal, no grouping";
    prefs.setInt("coins", -40);
    engine.frame();
    EXPECT_EQ(coins.CashText->text, "0") << "a wallet below zero is repaired";
}

TEST_F(Wallet, DisabledCashUpdateLeavesItsEventEvenIfItsFlagsChanged) {
    CashUpdate& w = tkLabel(true, false);
    engine.frame();
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners(), 1u);
    // Going by the flags as they are now, the component would leave the gems event and stay in the
    // cash event. It has to leave the one it joined.
    w.cash = false;  // flags changed while subscribed
    w.gems = true;
    w.setEnabled(false);
    EXPECT_EQ(TK_SaveData::allCashUpdateListeners() + TK_SaveData::allGemsUpdateListeners(), 0u);
    save.Coins(9);
    // Unsubscribed and disabled, the component misses the 9 and keeps the text from its first
    // frame.
    EXPECT_EQ(w.CashText->text, "0");
    w.setEnabled(true);  // subscribes by the current flags
    EXPECT_EQ(TK_SaveData::allGemsUpdateListeners(), 1u);
    save.Gems(4);
    EXPECT_EQ(w.GemsText->text, "4");

    w.gameObject().setActive(false);
    // Here the component itself stays enabled; only its object is switched off.
    EXPECT_EQ(TK_SaveData::allGemsUpdateListeners(), 0u) << "deactivation unsubscribes too";
}

TEST_F(Wallet, GoldLabelsShowTheStoredGoldEveryFrame) {
    auto& plain = scene.create("Gold").addComponent<Coin_Amount>();
    plain.CashAmount = Ref<Text>(label("GoldText"));
    auto& menu = scene.create("MenuGold").addComponent<CoinsAmount>();
    menu.CashAmount = Ref<Text>(label("MenuGoldText"));
    menu.cashAmount_Levels = Ref<Text>(label("Levels"));
    // Nothing is stored yet, so the entry found after the frame was written by a component.
    EXPECT_FALSE(prefs.hasKey("GoldAmount"));
    engine.frame();
    EXPECT_EQ(plain.CashAmount->text, "0");
    EXPECT_EQ(menu.CashAmount->text, "0");
    EXPECT_EQ(menu.cashAmount_Levels->text, "-") << "not used";
    EXPECT_EQ(prefs.typeOf("GoldAmount"), PrefType::Int) << "CoinsAmount writes it back at start";
    EXPECT_EQ(prefs.getInt("GoldAmount"), 0);

    // A direct write with no event behind it: both labels pick it up by reading the store in the
    // next frame.
    prefs.setInt("GoldAmount", 1150);
    engine.frame();
    EXPECT_EQ(plain.CashAmount->text, "1150");
    EXPECT_EQ(menu.CashAmount->text, "1150");
}

TEST_F(Wallet, StartWritesTheStoredGoldBackUnchanged) {
    // An amount other than 0 shows that start writes back what it read and does not reset the
    // gold.
    prefs.setInt("GoldAmount", 777);
    auto& menu = scene.create("MenuGold").addComponent<CoinsAmount>();
    menu.CashAmount = Ref<Text>(label("MenuGoldText"));
    engine.frame();
    EXPECT_EQ(prefs.getInt("GoldAmount"), 777);
    EXPECT_EQ(menu.CashAmount->text, "777");
}

TEST_F(Wallet, ClassicLabelChangesOnlyWhenTheNotifierIsRaised) {
    GameObject& holder = scene.create("Manager");
    holder.setActive(false);  // started together with the label below
    auto& manager = holder.addComponent<GamePlayDataManager>();
    auto& classic = scene.create("Classic").addComponent<cashUpdate>();
    classic.CashText = Ref<Text>(label("CashText"));
    // Activated after the label exists, so the manager's start finds it already subscribed and its
    // one notification is not lost.
    holder.setActive(true);
    engine.frame();
    EXPECT_EQ(classic.CashText->text, "0") << "the manager's start refreshes it once";

    prefs.setInt("Cash", 450);
    engine.runFrames(3);
    EXPECT_EQ(classic.CashText->text, "0") << "no refresh every frame";
    manager.updateCash();
    // The manager's own cash field was never set, so the 450 comes from the stored "Cash": the
    // label takes the notification as a signal and reads the store itself.
    EXPECT_EQ(classic.CashText->text, "450");

    classic.setEnabled(false);
    // Disabling takes the label off the event, so the raise below passes it by and the text stays
    // at 450 although 500 is stored.
    EXPECT_TRUE(GamePlayDataManager::onPurchaseCar.empty());
    prefs.setInt("Cash", 500);
    manager.updateCash();
    EXPECT_EQ(classic.CashText->text, "450");
    classic.setEnabled(true);
    manager.updateCash();
    EXPECT_EQ(classic.CashText->text, "500");
}

TEST_F(Wallet, LabelsLeftUnsetAreReportedOnceAndSkipped) {
    LogCapture log;
    auto& w = tkLabel(true, false);
    // Emptied before the first frame, so the component never has a label to write to.
    w.CashText = {};
    auto& gold = scene.create("Gold").addComponent<Coin_Amount>();
    auto& classic = scene.create("Classic").addComponent<cashUpdate>();
    // Three frames, a coins write and two direct calls give each component several chances to
    // repeat its warning.
    engine.runFrames(3);
    save.Coins(5);
    // Called directly because this scene has no manager to raise the notifier.
    classic.updateCash(0);
    classic.updateCash(0);
    (void)gold;
    int warnings = 0;
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Warning && l.text.find("is not set") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 3) << "one per component";
    EXPECT_TRUE(log.contains("CashUpdate on \"Wallet\": CashText is not set"));
}

TEST_F(Wallet, CashcheckDoesNothing) {
    auto& c = scene.create("Check").addComponent<cashcheck>();
    engine.frame();
    c.setEnabled(false);
    c.setEnabled(true);
    // The store is still empty after a start, a disable and an enable, so none of them writes a
    // key.
    EXPECT_TRUE(prefs.entries().empty());
}

// A wallet stored below zero (a tampered save: coins at -2^31) reads as 0, is saved as 0 and
// is reported once; the TK labels then show 0.
TEST_F(Wallet, AWalletStoredBelowZeroIsRepairedToZero) {
    const struct {
        const char* key;
        int stored;
    } cases[] = {{"coins", std::numeric_limits<int>::min()},
                 {"gems", -5},
                 {"GoldAmount", -1},
                 {"Cash", -300}};
    // Written straight to the store before any component exists, so the first reader of each key
    // meets the negative amount.
    for (const auto& c : cases) prefs.setInt(c.key, c.stored);
    LogCapture log;
    CashUpdate& tk = tkLabel(true, false);
    CashUpdate& tkGems = tkLabel(false, true);
    auto& gold = scene.create("Gold").addComponent<Coin_Amount>();
    gold.CashAmount = Ref<Text>(label("GoldText"));
    auto& classic = scene.create("Classic").addComponent<cashUpdate>();
    classic.CashText = Ref<Text>(label("CashText"));
    GameObject& holder = scene.create("Manager");
    auto& manager = holder.addComponent<GamePlayDataManager>();
    engine.frame();
    // A further raise and frame after the first make the components read the amounts again, which
    // would bring out a second warning.
    manager.updateCash();
    engine.frame();
    EXPECT_EQ(save.Coins(), 0);
    EXPECT_EQ(save.Gems(), 0);
    EXPECT_EQ(tk.CashText->text, "0");
    EXPECT_EQ(tkGems.GemsText->text, "0");
    EXPECT_EQ(gold.CashAmount->text, "0");
    EXPECT_EQ(classic.CashText->text, "0");
    for (const auto& c : cases) {
        // The repair reaches the store and not only the label. Later reads then find 0, which is
        // in range, and have nothing to report.
        EXPECT_EQ(prefs.getInt(c.key), 0) << c.key;
        const auto warnings =
            std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
                // Looks for the key in quotes followed by the stored amount, for example "gems" -5
                // is outside. Each key is thus counted by its own message.
                return l.text.find(cat("\"", c.key, "\" ", c.stored, " is outside")) !=
                       std::string::npos;
            });
        EXPECT_EQ(warnings, 1) << c.key;
    }
    prefs.setInt("coins", 2500);
    EXPECT_EQ(save.Coins(), 2500) << "a wallet in range is read as it is";
}
