// The run controller: the stunt intro, progression after a clear, the continue offer, car
// attack, the test-drive clock and the failed sequence.
#include <climits>
#include <set>

#include "Fixture.h"
#include "platform/analytics/Analytics.h"
#include "platform/car/CarComponents.h"
#include "platform/input/Device.h"

using namespace sd;

namespace {

// Adds nothing to PlayFixture but the suite's name. The tests share one order: write the saved
// keys, call load() so that the scene starts from them, then advance the clock with run() and look
// at the scene, the store and the recorded ad or analytics calls.
class RunController : public PlayFixture {};

// The saved stunt index counts from zero, so a stored 1 plays "Level 2" and gives currentlevel 2.
// The times checked sit just past each deadline, so a change to the intro's timing has to be
// carried over here.
TEST_F(RunController, StuntIntroHoldsTheCarThenReleasesIt) {
    prefs().setInt("modes", 1);
    prefs().setInt("stuntLevels", 1);
    load();
    GameObject* level = engine.find("Level 2(Clone)");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(custom().currentlevel, 2);
    EXPECT_EQ(label("LevelsText/Title").text, "Level 2");
    // The level's first child marks the start: objectl points to it, and the car is placed exactly
    // on it.
    EXPECT_EQ(custom().objectl.get(), level->child(0));
    EXPECT_EQ(car().transform().position(), level->child(0)->transform().position());
    GameObject* intro = level->findChild("Intro/Cam");
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(object("ControlObject").activeSelf());
    EXPECT_TRUE(object("StuntTimer").activeSelf());
    EXPECT_FALSE(carBody().isKinematic());

    run(0.55);
    EXPECT_TRUE(carBody().isKinematic()) << "held still from 0.5 s";
    run(4.5);  // 5.05 s
    EXPECT_FALSE(carBody().isKinematic()) << "released at 5.01 s";
    EXPECT_FALSE(intro->activeSelf());
    // find() passes over inactive objects, while object() above returned this same one switched
    // off. A null here therefore means that the controls are still hidden although the car is
    // already free; they follow within the next half second.
    EXPECT_FALSE(engine.find("ControlObject"));
    run(0.5);  // 5.55 s
    EXPECT_TRUE(object("ControlObject").activeSelf());
    EXPECT_TRUE(object("PauseButton").activeSelf());
    EXPECT_FALSE(engine.find("StuntTimer"));
    EXPECT_FALSE(engine.find("AnimSkip"));
}

TEST_F(RunController, SkippingTheIntroReleasesAtOnce) {
    prefs().setInt("modes", 1);
    load();
    run(1);
    ASSERT_TRUE(carBody().isKinematic());
    // No run() follows the call, so the release and the controls must come from skipanimation()
    // itself and not from the timers of the intro.
    custom().skipanimation();
    EXPECT_FALSE(carBody().isKinematic());
    EXPECT_TRUE(object("ControlObject").activeSelf());
    EXPECT_FALSE(custom().introSet()->activeSelf());
}

// The saved index is clamped to the regular levels, and index 30 is kept for the endless track.
// With 3 levels the range is 0 to 2, so 7 becomes 2 and plays Level 3; with 31 levels it ends at
// 29, so 30 and 35 both play Level 30. Negative values become 0.
TEST_F(RunController, StuntLevelBeyondTheListPlaysTheLastLevelWithAWarning) {
    struct Case {
        int modes, stored, levels;
        std::string expected;
        int storedAfter;  // stunt mode repairs the saved index; the endless mode keeps it
        const char* warning;
    } cases[] = {
        {1, 7, 3, "Level 3(Clone)", 2, "is outside 0 to 2"},       // short list: its last level
        {1, 35, 31, "Level 30(Clone)", 29, "is outside 0 to 29"},  // the last one with a finish
        {1, 30, 31, "Level 30(Clone)", 29, "is outside 0 to 29"},  // not the endless track
        {1, -2, 3, "Level 1(Clone)", 0, "is outside 0 to 2"},
        {1, INT_MIN, 31, "Level 1(Clone)", 0, "is outside 0 to 29"},  // no longer level 1 forever
        {3, 0, 3, "Level 3(Clone)", 0, "is not in the level list"},   // endless, list without 30
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().setInt("modes", c.modes);
        prefs().setInt("stuntLevels", c.stored);
        // One capture serves the whole loop, so it is emptied before each load; otherwise a
        // warning from an earlier case with the same text would satisfy the check.
        log.clear();
        load({.stuntLevels = c.levels});
        EXPECT_NE(engine.find(c.expected), nullptr);
        EXPECT_TRUE(log.contains(c.warning));
        EXPECT_EQ(prefs().getInt("stuntLevels"), c.storedAfter);
        EXPECT_EQ(car().transform().position(), custom().objectl->transform().position());
    }
    // Once repaired, the next clear moves on from the level that was played.
    prefs().setInt("modes", 1);
    // INT_MIN is put back to 0 when the level loads, so the clear stores 0 + 1 = 1. Without that
    // repair, adding one would still leave a hugely negative index.
    prefs().setInt("stuntLevels", INT_MIN);
    load({.stuntLevels = 31});
    custom().Level_Completed();
    run(0.25);
    EXPECT_EQ(prefs().getInt("stuntLevels"), 1);
}

TEST_F(RunController, ModeOutsideOneToSevenPlaysStuntLevelsWithOneWarning) {
    for (int stored : {0, 8, -5, INT_MAX}) {
        SCOPED_TRACE(stored);
        prefs().setInt("modes", stored);
        prefs().setInt("stuntLevels", 1);
        // Made anew for each stored value, so the count below covers a single load. The search
        // includes the quotes around the key, which keeps out lines that merely contain the word.
        LogCapture log;
        load();
        EXPECT_EQ(prefs().getInt("modes"), 1) << "repaired in the store";
        EXPECT_NE(engine.find("Level 2(Clone)"), nullptr);
        EXPECT_EQ(car().transform().position(), custom().objectl->transform().position());
        int warnings = 0;
        for (const LogLine& l : log.lines())
            warnings += l.text.find("\"modes\"") != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
}

TEST_F(RunController, SkippingTheLastRegularLevelMovesOnLikeAClear) {
    // Both values play Level 30: 29 is its own index, and 30 is clamped to 29 at start. The skip
    // must then choose from 7 to 28 in either case.
    for (int played : {29, 30}) {
        SCOPED_TRACE(played);
        prefs().setInt("modes", 1);
        prefs().setInt("stuntLevels", played);
        load({.stuntLevels = 31});
        EXPECT_NE(engine.find("Level 30(Clone)"), nullptr);
        GameObject& dialog = object("LevelFailDG");
        dialog.setActive(true);
        // The skip goes through the static instance and not through dialog, so the dialogue is
        // switched on and given a frame first.
        engine.frame();
        levelfailed::instance->level_skip();
        const int next = prefs().getInt("stuntLevels");
        EXPECT_GE(next, 7);
        EXPECT_LE(next, 28);
        load({.stuntLevels = 31});
        EXPECT_EQ(engine.find("Level 31(Clone)"), nullptr) << "never the endless track";
        // Loading again shows that the index stored by the skip can be played as it stands: a
        // stored 7 gives currentlevel 8.
        EXPECT_EQ(custom().currentlevel, next + 1);
    }
}

TEST_F(RunController, EndlessModePlaysLevelThirtyOneInMemoryOnly) {
    prefs().setInt("modes", 3);
    prefs().setInt("stuntLevels", 4);
    load({.stuntLevels = 31});
    EXPECT_NE(engine.find("Level 31(Clone)"), nullptr);
    // The controller's own field holds 30 while the saved index stays at 4, so a visit to the
    // endless track does not cost the player their place in the stunt levels.
    EXPECT_EQ(custom().stuntLevels, 30);
    EXPECT_EQ(prefs().getInt("stuntLevels"), 4);
    EXPECT_EQ(triggers().respawn, 7);
    EXPECT_TRUE(object("RespawnButton").activeSelf());
}

// A clear adds one to the index that was played, or draws a random one after the last regular
// level. The unlock grows only when the level played equals it: 5 with 5 gives 6, but 5 with 3
// leaves 3. At 29 with 29 it stays too, because no regular level follows.
TEST_F(RunController, ClearAdvancesStuntLevelsAndUnlocks) {
    struct Case {
        int stunt, unlocked;
        int expectStunt;  // -1: a random level from 7 to 28
        int expectUnlocked;
    } cases[] = {
        {28, 28, 29, 29},
        {5, 5, 6, 6},
        {5, 3, 6, 3},  // the unlock follows only the newest level
        {29, 29, -1, 29},
        {30, 30, -1, 30},  // from the last level (or the endless track) a random one
        {4, 31, 5, 31},    // beyond 30 never grows again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stunt << " / " << c.unlocked);
        prefs().setInt("modes", 1);
        prefs().setInt("stuntLevels", c.stunt);
        prefs().setInt("unlockedStuntLevel", c.unlocked);
        load({.stuntLevels = 31});
        // Six seconds take the run past the intro, which gives the car back at 5.01 s and the
        // controls by 5.55 s.
        run(6);
        custom().Level_Completed();
        // Stunt mode never plays the endless track: a stored 30 was put back to 29 at start.
        EXPECT_EQ(prefs().getInt("stuntLevels"), std::min(c.stunt, 29))
            << "progress is stored after 0.1 s";
        run(0.12);
        const int next = prefs().getInt("stuntLevels");
        if (c.expectStunt < 0) {
            EXPECT_GE(next, 7);
            EXPECT_LE(next, 28);
        } else {
            EXPECT_EQ(next, c.expectStunt);
        }
        EXPECT_EQ(prefs().getInt("unlockedStuntLevel"), c.expectUnlocked);
        // The clear works in two steps: at 0.12 s progress is already stored but wing is still
        // false, and by 0.24 s the dialogue is up and the car hidden.
        EXPECT_FALSE(custom().wing);
        run(0.12);
        EXPECT_TRUE(custom().wing);
        EXPECT_TRUE(object("LevelCompleteDialogue").activeSelf());
        EXPECT_FALSE(custom().My_corolla_car->activeSelf());
        EXPECT_EQ(engine.time().timeScale, 1);
        EXPECT_EQ(ads()->interstitials, 0) << "no interstitial on completion";
    }
}

TEST_F(RunController, ContinueCountsThreeToMinusOneThenFails) {
    prefs().setInt("modes", 1);
    // A leftover value that differs from the run's coins: ending at 4 shows that the store is
    // overwritten, since adding would give 103.
    prefs().setInt("coinscount", 99);
    load();
    run(6);
    triggers().coinscount = 4;
    custom().continueif();
    EXPECT_TRUE(object("ContinueButton").activeSelf());
    std::vector<std::string> shown;
    Text& count = label("ContinueButton/Panel/Count");
    // Each pass is one frame plus the rest of a second, so it samples the label once per tick. A
    // tick shows the number and then lowers it: 3 at 0 s, down to -1 at 4 s. The sixth pass leaves
    // time for the failure, and repeated labels are dropped.
    for (int s = 0; s < 6; ++s) {
        engine.frame();  // the tick of this second
        if (shown.empty() || shown.back() != count.text) shown.push_back(count.text);
        run(1.0 - 1.0 / 60);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0", "-1"}));
    EXPECT_FALSE(custom().iscontinue);
    // The counter is back at 3, ready for another offer in the same scene.
    EXPECT_EQ(custom().timetocontinue, 3);
    EXPECT_FALSE(engine.find("ContinueButton"));
    EXPECT_FALSE(custom().isInvoking());
    EXPECT_EQ(prefs().getInt("coinscount"), 4) << "the trigger handler stores the run's coins";
    EXPECT_TRUE(object("LevelFailDG").activeSelf());
    EXPECT_EQ(ads()->interstitials, 1);
}

TEST_F(RunController, WatchedContinueStopsTheCountdownAndASecondOfferCountsAtNormalSpeed) {
    prefs().setInt("modes", 1);
    load();
    run(6);
    custom().continueif();
    run(1.5);
    custom().continuead();
    EXPECT_EQ(ads()->rewards, (std::vector<std::string>{"respawn"}));
    // What the ad mediator does for "respawn", through the owners the scene registered.
    ASSERT_EQ(ContinueOffer::instance.get(), &custom());
    ASSERT_EQ(RespawnBudget::instance.get(), &triggers());
    ContinueOffer::instance->closeContinueOffer();
    RespawnBudget::instance->renewAndRespawn();
    EXPECT_FALSE(custom().continuebutton->activeSelf());
    EXPECT_FALSE(custom().iscontinue);
    EXPECT_EQ(custom().timetocontinue, 3);
    EXPECT_EQ(triggers().failtime, 1) << "a fresh budget, one respawn spent at once";
    // A renewed budget holds 3 respawns, and the one used at once leaves 2.
    EXPECT_EQ(triggers().respawn, 2);
    EXPECT_TRUE(carBody().isKinematic()) << "the car is being put back";
    run(5);
    EXPECT_EQ(custom().timetocontinue, 3) << "the tick runs on without effect";
    EXPECT_FALSE(engine.find("LevelFailDG"));

    custom().continueif();
    // Three ticks take the counter from 3 to 0. If the tick left over from the first offer counted
    // as well, it would be below 0 by now.
    run(2.5);  // ticks at 0, 1, 2
    EXPECT_EQ(custom().timetocontinue, 0);
}

TEST_F(RunController, FailedSequenceShowsTheDialogueAndOneInterstitial) {
    prefs().setInt("modes", 1);
    // "mode" is a different key from "modes". It is read at each failure, which is why the change
    // to 1 further down takes effect without another load.
    prefs().setInt("mode", 4);
    prefs().setInt("stuntLevels", 2);
    load();
    custom().Level_Failed();
    // The event carries the level's number, not its index: the stored 2 is reported as 3.
    EXPECT_TRUE(engine.service<Analytics>().reported("StuntFail3"));
    run(0.25);
    EXPECT_TRUE(object("LevelFailDG").activeSelf());
    EXPECT_EQ(ads()->interstitials, 1);
    custom().Level_Failed();
    run(0.25);
    EXPECT_EQ(ads()->interstitials, 1) << "at most one interstitial per scene";

    prefs().setInt("mode", 1);
    // The first failures already reported this event, so the record has to be emptied before its
    // absence can mean anything.
    engine.service<Analytics>().clear();
    custom().Level_Failed();
    EXPECT_FALSE(engine.service<Analytics>().reported("StuntFail3"))
        << "only when the mode-scene key is 4";
}

TEST_F(RunController, CarAttackUnlocksTheLowestUnownedCar) {
    prefs().setInt("modes", 2);
    prefs().setInt("carsattack", 20);
    prefs().setString("UnlockedPlayer2", "Purchased");
    prefs().setString("UnlockedPlayer3", "Purchased");
    // Ownership is matched with regard to case, so car 4 counts as unowned and is the lowest one
    // left to unlock.
    prefs().setString("UnlockedPlayer4", "purchased");  // other case: not owned
    load({.scoreManager = true});
    EXPECT_EQ(car().transform().position(), (Vec3{30, 1, 0})) << "mode 2 starts at car_pos";
    EXPECT_EQ(label("AttacksCount").text, "20");
    EXPECT_EQ(label("ObjectiveUI/Box/Text").text,
              "Hit 20 cars at speed of 120 Km / h to unlock next car.");
    EXPECT_EQ(engine.service<CarSystem>().settings.behavior, car::HandlingProfile::Simulator);
    run(1.05);
    EXPECT_FALSE(engine.find("ObjectiveUI"));

    // Nineteen hits bring the label from 20 to 1 while the stored target stays at 20; only the
    // twentieth raises it to 30 for the next round.
    for (int i = 0; i < 19; ++i) custom().attackcar();
    EXPECT_EQ(label("AttacksCount").text, "1");
    EXPECT_EQ(prefs().getInt("carsattack"), 20);
    custom().attackcar();
    EXPECT_EQ(prefs().getInt("carsattack"), 30);
    EXPECT_TRUE(object("AttackCompleteUI").activeSelf());
    // The unlock comes about 2 s after the last hit: not yet at 1.9 s, done by 2.1 s. Car 5 stays
    // locked, so one completed round gives one car.
    run(1.9);
    EXPECT_NE(prefs().getString("UnlockedPlayer4"), "Purchased");
    run(0.2);
    EXPECT_EQ(prefs().getString("UnlockedPlayer4"), "Purchased");
    EXPECT_EQ(prefs().getString("UnlockedPlayer5"), "");
    EXPECT_FALSE(engine.find("AttackCompleteUI"));
    EXPECT_EQ(engine.findObjectOfType<ScoreManager>()->completes, 1);
}

TEST_F(RunController, TestDriveClockReturnsToTheMainMenu) {
    prefs().setInt("modes", 4);
    prefs().setInt("carnum", 1);
    prefs().setInt("precar", 0);
    load();
    // The car is created from carnum while it still holds the test car, and the key is then set
    // back from precar. Restoring it earlier would put the player's own car on the track.
    EXPECT_EQ(prefs().getInt("carnum"), 0) << "the chosen car comes back";
    EXPECT_NE(engine.find("Car1(Clone)"), nullptr) << "the drive itself uses the test car";
    EXPECT_EQ(car().transform().position(), (Vec3{-30, 1, 0}));
    EXPECT_EQ(engine.service<CarSystem>().settings.behavior, car::HandlingProfile::Drift);
    EXPECT_TRUE(engine.service<Analytics>().reported("freemode"));
    Text& clock = label("TestDriveTime");
    EXPECT_EQ(clock.text, "00:50");
    // About 8.5 s of the 50 remain, shown as a single digit without a leading zero.
    run(41.5);
    EXPECT_EQ(clock.text, "00:8");
    // This brings the total to 49.95 s, just short of the end; the 0.1 s below crosses 50 s and
    // changes the scene.
    run(8.45);
    EXPECT_EQ(engine.activeSceneName(), "TK_Gameplay");
    run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "TK_MainMenu");
    // Read from the static total because the gameplay scene has been left by now.
    EXPECT_EQ(AdCalls::allInterstitials, 1);
}

TEST_F(RunController, ButtonsRequestTheirVideosAndSwitchControls) {
    prefs().setInt("modes", 1);
    load();
    custom().DoubleCash();
    EXPECT_FALSE(ads()->oneTime);
    custom().dbl_cash();
    EXPECT_EQ(ads()->rewards, (std::vector<std::string>{"doublecash", ""}));
    auto& settings = engine.service<CarSystem>().settings;
    custom().stering_controller();
    EXPECT_EQ(settings.mobileController, car::MobileControl::SteeringWheel);
    custom().tilt_controller();
    EXPECT_EQ(settings.mobileController, car::MobileControl::Tilt);
    custom().arrow_controller();
    EXPECT_EQ(settings.mobileController, car::MobileControl::TouchButtons);

    custom().openlink("javascript:alert(1)");
    custom().openlink("https://example.com/page");
    // Comparing the whole list shows that the javascript address opened nothing and the https one
    // was opened exactly once.
    EXPECT_EQ(engine.service<Device>().openedAddresses(),
              (std::vector<std::string>{"https://example.com/page"}));
}

TEST_F(RunController, JumpToRestartsAsCarAttackWithCarSeven) {
    prefs().setInt("modes", 1);
    // Cars count from zero, so eight are needed for Car7 to exist.
    load({.cars = 8});
    // load() starts the gameplay scene itself, so the restart is measured against the count taken
    // just before jump_to().
    const int loads = gameplayLoads;
    custom().jump_to();
    EXPECT_EQ(gameplayLoads, loads + 1);
    engine.frame();  // the new scene starts
    EXPECT_EQ(prefs().getInt("modes"), 2);
    EXPECT_NE(engine.find("Car7(Clone)"), nullptr);
}

}  // namespace
