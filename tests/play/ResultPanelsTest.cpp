// The stunt complete and failed panels, the drift finish volume and the two countdowns.
#include <climits>

#include "Fixture.h"
#include "play/Countdown_Timer.h"
#include "play/Timer.h"
#include "play/levelcomplete1.h"

using namespace sd;

namespace {

// The panel tests go through complete() or load() and use the whole gameplay scene. The drift
// finish and countdown tests build their few objects in an empty scene, so nothing else there can
// change the score or the labels.
class ResultPanels : public PlayFixture {
  protected:
    // A finished stunt run with F respawns used and C coins: the complete dialogue shows.
    levelcomplete& complete(int f, int c) {
        // The mode is stored before load() so the scene starts up in it. The two run counters are
        // stored after the six seconds, so the completion sees these values and not whatever
        // start-up left there.
        prefs().setInt("modes", 1);
        load();
        run(6);
        prefs().setInt("failtime", f);
        prefs().setInt("coinscount", c);
        custom().Level_Completed();
        run(0.3);
        engine.frame();  // the panel starts
        // Each call loads the scene anew, so a caller takes the returned panel and does not keep
        // one from an earlier call.
        return *levelcomplete::instance;
    }
    // Looks at each star's own switch, so a lit star counts even under a hidden dialogue.
    int starsShown() {
        int n = 0;
        for (auto& s : levelcomplete::instance->stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ResultPanels, CompletePanelRatesAndPaysTheRun) {
    // The multiplier is the coin count, halved in whole numbers once a respawn was used: 6 / 2 =
    // 3, 5 / 2 = 2, 1 / 2 = 0. No coins at all gives 1.
    struct Case {
        int respawnsUsed, coins, stars, multiplier;
    } cases[] = {
        {0, 4, 3, 4},  // base × coins
        {0, 0, 3, 1},  // no coins: the base alone
        {1, 1, 2, 0},  // one coin halves to nothing
        {1, 6, 2, 3}, {2, 5, 1, 2}, {3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.respawnsUsed << " respawns, " << c.coins << " coins");
        // The cases share one engine and its preferences, so the wallet goes back to 1000 before
        // each run.
        prefs().setInt("coins", 1000);
        levelcomplete& panel = complete(c.respawnsUsed, c.coins);
        EXPECT_EQ(starsShown(), c.stars);
        // The test knows only the range of the base, so it divides it back out: with 4 coins a
        // payment of 4800 means a base of 1200.
        const int payment = panel.levelreward;
        // Kept apart because the remainder by zero below would be undefined.
        if (c.multiplier == 0) {
            EXPECT_EQ(payment, 0);
        } else {
            EXPECT_EQ(payment % c.multiplier, 0);
            EXPECT_GE(payment / c.multiplier, 1000);
            EXPECT_LE(payment / c.multiplier, 1499);
        }
        // The collected coins are paid on top at face value, so the case that halves to nothing
        // still ends at 1001.
        EXPECT_EQ(prefs().getInt("coins"), 1000 + payment + c.coins);
        EXPECT_EQ(panel.levelcomCoins->text, std::to_string(payment));
        EXPECT_EQ(panel.coinsCollected->text, std::to_string(c.coins));

        panel.double_coins();
        EXPECT_EQ(ads()->rewards.back(), "Double Cash");
        panel.double_cash();  // the mediator's reward
        // Only the payment is doubled: 4800 with 4 coins gives 1000 + 9600 + 4 = 10604.
        EXPECT_EQ(prefs().getInt("coins"), 1000 + 2 * payment + c.coins);
        EXPECT_EQ(panel.levelcomCoins->text, std::to_string(2 * payment));
        // The doubling is used up: the offer leaves the panel and a second video pays nothing.
        if (GameObject* offer = custom().double_cash_btn.get()) {
            EXPECT_FALSE(offer->activeSelf());
        }
        panel.double_cash();
        EXPECT_EQ(prefs().getInt("coins"), 1000 + 2 * payment + c.coins);
        EXPECT_EQ(panel.levelcomCoins->text, std::to_string(2 * payment));
    }
}

TEST_F(ResultPanels, CompletePanelPaysNothingBeforeTheCompleteSequence) {
    prefs().setInt("modes", 1);
    prefs().setInt("coins", 50);
    prefs().setInt("coinscount", 3);
    load();
    // Opened directly, without Level_Completed(), so the three stored coins must stay unpaid: 50,
    // not 53.
    object("LevelCompleteDialogue").setActive(true);
    engine.frame();
    EXPECT_EQ(prefs().getInt("coins"), 50);
    EXPECT_EQ(starsShown(), 0);
}

TEST_F(ResultPanels, TamperedCoinCountDoesNotWrapTheWallet) {
    prefs().setInt("coins", 2'000'000'000);
    LogCapture log;
    // Ten million coins times a base of at least 1000 passes INT_MAX, and the wallet has room for
    // only 147,483,647 more, so both the product and the sum must stop at the limit.
    levelcomplete& panel = complete(0, 10'000'000);
    EXPECT_EQ(panel.levelreward, INT_MAX);
    EXPECT_EQ(prefs().getInt("coins"), INT_MAX);
    EXPECT_TRUE(log.contains("Out-of-range amount"));
}

TEST_F(ResultPanels, FailedPanelPaysTheCollectedCoinsEachTimeItShows) {
    prefs().setInt("modes", 1);
    prefs().setInt("coins", 10);
    load();
    prefs().setInt("coinscount", 7);
    GameObject& dialog = object("LevelFailDG");
    dialog.setActive(true);
    engine.frame();
    levelfailed& panel = *levelfailed::instance;
    EXPECT_EQ(prefs().getInt("coins"), 17);
    EXPECT_EQ(panel.levelfailecoins->text, "7");
    panel.double_coins1();
    panel.double_failed();
    EXPECT_EQ(prefs().getInt("coins"), 24);
    EXPECT_EQ(panel.levelfailecoins->text, "14");
    dialog.setActive(false);
    // No frame runs before the check, so the 7 coins must be paid by the activation itself: 24 + 7
    // = 31.
    dialog.setActive(true);
    EXPECT_EQ(prefs().getInt("coins"), 31);

    panel.skip_level();
    EXPECT_EQ(ads()->rewards, (std::vector<std::string>{"Double_Cash", "Skip_Level"}));
    prefs().setInt("stuntLevels", 4);
    const int loads = gameplayLoads;
    // skip_level() only asks for the video. This call is the reward, which moves the level on and
    // rebuilds the scene.
    panel.level_skip();
    EXPECT_EQ(prefs().getInt("stuntLevels"), 5);
    EXPECT_EQ(gameplayLoads, loads + 1) << "the scene restarts";
}

TEST_F(ResultPanels, DriftFinishNeedsThePlayerAndAllCheckpoints) {
    Scene& s = engine.emptyScene();
    auto& score = s.create("Score").addComponent<ScoreManager>();
    auto& gates = s.create("Gates").addComponent<checkpoint>();
    GameObject& finish = s.create("Finish");
    finish.addComponent<levelcomplete1>();
    GameObject& player = s.create("Car");
    player.tag = "Player";
    Collider& carCollider = player.addComponent<BoxCollider>();
    GameObject& other = s.create("Traffic");
    Collider& otherCollider = other.addComponent<BoxCollider>();
    engine.frame();  // the gate chain registers itself when it starts

    engine.sendTrigger(finish, 0, carCollider);
    EXPECT_EQ(score.completes, 0) << "before all checkpoints";
    // With the gates passed, the next zero can only come from who entered.
    gates.canfinish = true;
    engine.sendTrigger(finish, 0, otherCollider);
    EXPECT_EQ(score.completes, 0) << "only the player finishes";
    engine.sendTrigger(finish, 0, carCollider);
    EXPECT_EQ(score.completes, 1);
}

TEST_F(ResultPanels, MissionCountdownShowsUnpaddedSecondsAndFailsWhenItRunsOut) {
    Scene& s = engine.emptyScene();
    GameObject& root = s.create("Mission");
    // Kept inactive until the references are set, so the countdown first runs with its label and
    // panel in place.
    root.setActive(false);
    auto& countdown = root.addComponent<Countdown_Timer>();
    auto& label = s.create("Clock", root).addComponent<Text>();
    countdown.timer = Ref<Text>(label);
    countdown.timertxt = Ref<GameObject>(label.gameObject());
    GameObject& failedPanel = s.create("Failed");
    failedPanel.setActive(false);
    countdown.lvlfailed = Ref<GameObject>(failedPanel);

    root.setActive(true);
    EXPECT_EQ(label.text, "04:0");
    // The extra 0.02 s puts the tick well inside the run instead of on its edge.
    run(1.02);
    EXPECT_EQ(label.text, "03:59");
    run(174);  // 65 s left
    EXPECT_EQ(label.text, "01:5");
    run(64);
    EXPECT_EQ(label.text, "00:1");
    EXPECT_FALSE(failedPanel.activeSelf());
    run(1);
    EXPECT_TRUE(failedPanel.activeSelf());
    EXPECT_FALSE(label.gameObject().activeSelf());

    // Switching the component off stops the countdown; enabling it restarts from the top.
    failedPanel.setActive(false);
    label.gameObject().setActive(true);
    countdown.setEnabled(false);
    countdown.setEnabled(true);
    EXPECT_EQ(label.text, "04:0");
    run(10.02);
    countdown.setEnabled(false);
    const float left = countdown.remaining();
    run(5);
    EXPECT_EQ(countdown.remaining(), left);
    countdown.setEnabled(true);
    run(2.02);
    // Two seconds leave 237, not 238, because the count is already one step ahead of the time
    // shown. A second countdown would have taken it lower.
    EXPECT_EQ(countdown.remaining(), 237) << "one countdown, not two";

    // Without timerunnig running out fails nothing.
    countdown.timerunnig = false;
    // Longer than the 237 s left, so the end is reached with the flag off.
    run(240);
    EXPECT_FALSE(failedPanel.activeSelf());
}

TEST_F(ResultPanels, TwoMinuteTimerEndsInGameOver) {
    Scene& s = engine.emptyScene();
    auto& timer = s.create("Timer").addComponent<Timer>();
    auto& label = s.create("Label").addComponent<Text>();
    timer.UITimer = Ref<Text>(label);
    engine.frame();
    EXPECT_EQ(label.text, "2:0");
    run(1.0);
    EXPECT_EQ(label.text, "1:59");
    run(119.0);
    EXPECT_EQ(label.text, "0:0");
    // The label holds 0:0 for a full second before the closing text replaces it.
    run(1.0);
    EXPECT_EQ(label.text, "GameOver...!");
    run(5);
    EXPECT_FALSE(timer.isInvoking());
}

}  // namespace
