// The TK level controller: spawning, the level clock, completion, rewards and the buttons.
#include <algorithm>
#include <climits>
#include <set>

#include "Fixture.h"

using namespace sd;

namespace {

// Tests the level controller from outside: a test fills the preferences and the save, calls load()
// with options for the scene, then calls controller methods and reads labels, active flags and the
// wallet back. The stored values must be in place before load(), because loading spawns the car,
// selects the level and makes the first clock tick. Completion and failure both show a text first
// and swap it for a dialogue about a second later, with the time scale at 0, so the tests advance
// the clock between the two stages.
class LevelController : public PlayFixture {};

TEST_F(LevelController, SpawnsChosenCarAndKeepsOnlyTheCurrentLevel) {
    prefs().setInt("modes", 1);
    prefs().setInt("carnum", 1);
    load({.levelRecords = 3});
    EXPECT_NE(engine.find("Car1(Clone)"), nullptr);
    EXPECT_EQ(engine.find("Car0(Clone)"), nullptr);
    // Custom must refer to the spawned copy, not to the template it was made from.
    EXPECT_EQ(custom().My_corolla_car.get(), engine.find("Car1(Clone)"));
    EXPECT_TRUE(object("LevelObj0").activeSelf()) << "CurrentLevel 0 is kept and shown";
    EXPECT_EQ(engine.find("LevelObj1"), nullptr) << "the other levels are destroyed";
    EXPECT_EQ(engine.find("LevelObj2"), nullptr);
    EXPECT_FALSE(gc().isInvoking("GameTimer")) << "a level without a clock never schedules it";
}

TEST_F(LevelController, CarAttackSpawnsAtTheLevelSpawnPoint) {
    prefs().setInt("modes", 2);
    load();
    // Custom moves the car on to its own start point; the copy was created at the spawn point.
    GameObject* tmpl = gc().players[0].get();
    // Read from the template in the players list, which must stand at the level's spawn point
    // after the load; the copy's own position no longer shows it.
    EXPECT_EQ(tmpl->transform().position(), (Vec3{5, 1, 0}));
}

TEST_F(LevelController, CarIndexBeyondTheListSpawnsCarZeroWithAWarning) {
    prefs().setInt("modes", 1);
    LogCapture log;
    // With two cars the valid indices are 0 and 1, so the values try the first one past the end,
    // one far beyond it and a negative one.
    for (int stored : {2, 9, -1}) {
        SCOPED_TRACE(stored);
        prefs().setInt("carnum", stored);
        // Emptied in each round, so a warning from the previous value cannot satisfy the check.
        log.clear();
        load({.cars = 2});
        EXPECT_NE(engine.find("Car0(Clone)"), nullptr);
        EXPECT_TRUE(log.contains("\"carnum\""));
        EXPECT_EQ(prefs().getInt("carnum"), 0) << "repaired in the store";
        EXPECT_EQ(custom().My_corolla_car.get(), engine.find("Car0(Clone)"));
    }
}

TEST_F(LevelController, CurrentLevelBeyondTheRecordsPlaysTheLastOne) {
    prefs().setInt("modes", 1);
    // Two records allow the indices 0 and 1, so 7 falls back to 1, and the corrected value is
    // written to the save too.
    save().CurrentLevel = 7;
    LogCapture log;
    load({.levelRecords = 2});
    EXPECT_TRUE(log.contains("playing level 1 instead"));
    EXPECT_EQ(save().CurrentLevel, 1);
    EXPECT_TRUE(object("LevelObj1").activeSelf());
}

TEST_F(LevelController, ClockTurnsRedUnderSixteenSecondsAndFailsOnce) {
    prefs().setInt("modes", 1);
    // The first tick happens during the load and takes 16 to 15, which is already in the red
    // range.
    load({.timed = true, .minutes = 0, .seconds = 16});
    int failedEvents = 0;
    gc().LevelFailedEvent.addListener([&] { ++failedEvents; });
    Text& clock = label("Timer/TimerText");
    EXPECT_EQ(clock.text, "00:15") << "the first tick comes at start";
    EXPECT_EQ(clock.color, Color::red());

    // The extra half second puts the check midway between two ticks, so small errors in the frame
    // time do not matter.
    run(14.5);  // ticks at 1 .. 14 s: 14 seconds left down to 1
    EXPECT_EQ(clock.text, "00:01");
    EXPECT_EQ(failedEvents, 0);
    run(1.0);  // the tick that reaches 0
    EXPECT_EQ(clock.text, "00:00");
    EXPECT_EQ(clock.color, Color::red()) << "0 keeps the previous colour";
    EXPECT_EQ(failedEvents, 1);
    EXPECT_TRUE(object("LevelFailedText").activeSelf());
    EXPECT_FALSE(object("LevelFailed").activeSelf());

    run(1.0);
    EXPECT_TRUE(object("LevelFailed").activeSelf());
    EXPECT_FALSE(object("LevelFailedText").activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_EQ(ads()->interstitials, 1);
    // The counter goes one step past 0 and stays there, so the tick that fails the level happens
    // once.
    EXPECT_EQ(gc().LevelTime, -1);
    EXPECT_EQ(clock.text, "00:00") << "a lapsed clock still reads 00:00";

    // Even with time running again the clock rests at -1 and never fails a second time.
    engine.time().timeScale = 1;
    run(5);
    EXPECT_EQ(gc().LevelTime, -1);
    EXPECT_EQ(failedEvents, 1);
    EXPECT_EQ(ads()->interstitials, 1);
}

TEST_F(LevelController, PausedClockDoesNotTick) {
    prefs().setInt("modes", 1);
    load({.timed = true, .minutes = 2, .seconds = 0});
    EXPECT_EQ(label("Timer/TimerText").text, "01:59");
    EXPECT_EQ(label("Timer/TimerText").color, Text().color) << "above 15 s the colour is untouched";
    gc().TimerPaused = true;
    run(3);
    // 120 s less the first tick is 119, and the three paused seconds take nothing off. They are
    // not made up afterwards either: one second after resuming the clock reads 118.
    EXPECT_EQ(gc().LevelTime, 119);
    gc().TimerPaused = false;
    run(1);
    EXPECT_EQ(label("Timer/TimerText").text, "01:58");
}

TEST_F(LevelController, CompletionAdvancesLevelOnlyWithinTheBound) {
    // The level advances when the current level equals "Level" and "Level" does not exceed the
    // playable bound. 1 with a bound of 1 becomes 2, while 2 with a bound of 1 stays 2.
    struct Case {
        int level, current, playable, expected;
    } cases[] = {
        {1, 0, 5, 1},  // not playing the newest level
        {1, 1, 1, 2},  // newest level, within the bound
        {2, 2, 1, 2},  // beyond the bound
        {3, 3, 0, 3},  // "Playablelevels1" unset: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Level " << c.level << " current " << c.current);
        prefs().setInt("modes", 1);
        prefs().setInt("Level", c.level);
        prefs().setInt("Playablelevels1", c.playable);
        save().CurrentLevel = c.current;
        // Four records cover the current levels 0 to 3 of the table; with fewer, the controller
        // would lower CurrentLevel and change the case.
        load({.levelRecords = 4});
        gc().levelCompleted();
        EXPECT_EQ(save().Level(), c.expected);
        EXPECT_TRUE(object("LevelCompleteText").activeSelf());
        run(1.05);
        EXPECT_TRUE(object("LevelComplete").activeSelf());
        EXPECT_FALSE(object("LevelCompleteText").activeSelf());
        EXPECT_EQ(engine.time().timeScale, 0);
    }
}

// A doubling doubles the total on the label and pays the difference into the wallet. The coin
// label reads 7, 14, 28 while the wallet goes 107, 114, 128; gems go 3, 6, 12 in both.
TEST_F(LevelController, RewardAndItsDoubling) {
    prefs().setInt("modes", 1);
    prefs().setInt("coins", 100);
    load({.rewardBase = true, .coinReward = 7, .gemReward = 3});
    gc().levelCompleted();
    EXPECT_EQ(save().Coins(), 107);
    EXPECT_EQ(save().Gems(), 3);
    EXPECT_EQ(label("CoinsObj/RewardLabel").text, "7");
    EXPECT_EQ(label("GemsObj/GemLabel").text, "3");

    gc().doubleTheReward();
    EXPECT_EQ(label("CoinsObj/RewardLabel").text, "14");
    EXPECT_EQ(save().Coins(), 114);
    EXPECT_EQ(save().Gems(), 6);
    EXPECT_FALSE(object("DoubleBtn").activeSelf());
    gc().doubleTheReward();
    EXPECT_EQ(label("CoinsObj/RewardLabel").text, "28");
    EXPECT_EQ(label("GemsObj/GemLabel").text, "12");
    EXPECT_EQ(save().Coins(), 128);
    EXPECT_EQ(save().Gems(), 12);
}

TEST_F(LevelController, TamperedWalletDoesNotWrapOnTheReward) {
    prefs().setInt("modes", 1);
    // The reward of 7 passes the limit by 4 and the gem reward of 3 by 2, where plain int addition
    // would overflow.
    prefs().setInt("coins", INT_MAX - 3);
    prefs().setInt("gems", INT_MAX - 1);
    LogCapture log;
    load({.rewardBase = true, .coinReward = 7, .gemReward = 3});
    gc().levelCompleted();
    EXPECT_EQ(save().Coins(), INT_MAX);
    EXPECT_EQ(save().Gems(), INT_MAX);
    EXPECT_TRUE(log.contains("Out-of-range amount"));
    gc().doubleTheReward();
    EXPECT_EQ(save().Coins(), INT_MAX);
    EXPECT_EQ(save().Gems(), INT_MAX);
    // The label shows the reward and not the wallet, so it still doubles while the wallet stays at
    // its limit.
    EXPECT_EQ(label("CoinsObj/RewardLabel").text, "14");
}

TEST_F(LevelController, RewardHidesWhatTheLevelDoesNotGrant) {
    // Coins, gems and the double button are hidden or shown separately. In the last row GemsObj is
    // shown but no gem is paid, because the payment depends on the gem label.
    struct Case {
        bool rewardBase;
        int coins, gems;
        bool gemLabel;
        bool coinsShown, gemsShown, doubleShown;
        int coinsAfter, gemsAfter;
    } cases[] = {
        {false, 50, 5, true, false, false, false, 0, 0},  // not reward based: all hidden
        {true, 0, 5, true, false, true, true, 0, 5},
        {true, 9, 0, true, true, false, true, 9, 0},
        {true, 9, 5, false, true, true, true, 9, 0},  // no gem label: no gems
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rewardBase << " " << c.coins << " " << c.gems << " " << c.gemLabel);
        // The expected amounts count from an empty wallet, so the earnings of the previous round
        // must go. This clears "modes" as well, which is why it is set again.
        prefs().deleteAll();
        prefs().setInt("modes", 1);
        load({.rewardBase = c.rewardBase,
              .coinReward = c.coins,
              .gemReward = c.gems,
              .gemLabel = c.gemLabel});
        gc().levelCompleted();
        EXPECT_EQ(object("CoinsObj").activeSelf(), c.coinsShown);
        EXPECT_EQ(object("GemsObj").activeSelf(), c.gemsShown);
        EXPECT_EQ(object("DoubleBtn").activeSelf(), c.doubleShown);
        EXPECT_EQ(save().Coins(), c.coinsAfter);
        EXPECT_EQ(save().Gems(), c.gemsAfter);
    }
}

TEST_F(LevelController, NextButtonCountsToTwentyNineThenPicksSixToTwentyEight) {
    prefs().setInt("modes", 1);
    // Thirty records make index 29 valid, so the load does not correct the level that NextBtn()
    // chose.
    load({.levelRecords = 30});
    const int loadsBefore = gameplayLoads;
    save().CurrentLevel = 28;
    gc().NextBtn();  // outside a frame the scene loads at once
    EXPECT_EQ(save().CurrentLevel, 29);
    EXPECT_EQ(gameplayLoads, loadsBefore + 1) << "the scene is loaded again";
    EXPECT_EQ(engine.activeSceneName(), "TK_Gameplay");

    std::vector<int> seen;
    for (int i = 0; i < 60; ++i) {
        // Put back to 29 before each press, as a lower value would be counted up by one and not
        // drawn at random.
        save().CurrentLevel = 29;
        gc().NextBtn();
        seen.push_back(save().CurrentLevel);
        engine.frame();
    }
    EXPECT_GE(*std::min_element(seen.begin(), seen.end()), 6);
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 28);
    // 60 draws from the 23 values 6 to 28 practically always give more than five different ones,
    // while a fixed pick gives one.
    EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 5u) << "the pick is random";
}

TEST_F(LevelController, MainMenuShowsAnAdAndLoadsTheMenuScene) {
    prefs().setInt("modes", 1);
    load();
    gc().mainMenu();
    // Taken from the static counter, which does not depend on an object of the gameplay scene just
    // left.
    EXPECT_EQ(AdCalls::allInterstitials, 1);
    EXPECT_EQ(engine.activeSceneName(), "TK_MainMenu");
}

TEST_F(LevelController, PauseSilencesTheCarUntilResume) {
    prefs().setInt("modes", 1);
    load();
    // Looked up before the pause, so the same object is checked while silenced and again after
    // resuming.
    GameObject* audio = car().findChild("All Audio Sources");
    gc().gamePause();
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_FALSE(audio->activeSelf());
    EXPECT_TRUE(object("PauseMenu").activeSelf());
    gc().resume();
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_TRUE(audio->activeSelf());
    EXPECT_FALSE(engine.find("PauseMenu"));
}

TEST_F(LevelController, DoubleRewardButtonAsksForTheTaggedVideo) {
    prefs().setInt("modes", 1);
    load();
    // The button just requests the video; the doubling itself is doubleTheReward().
    gc().doubleRewardBtn();
    EXPECT_EQ(ads()->rewards, (std::vector<std::string>{"2xReward"}));
}

}  // namespace
